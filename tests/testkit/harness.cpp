// The headless harness used across the tests.
#include "testkit/harness.h"

#include <cmath>

namespace iron::test {

// Builds an engine with a live scene and a random generator seeded with 1, so that each harness
// starts from the same sequence, and turns seconds into whole frames.
Harness::Harness(float frameStep) : Harness(EngineConfig{frameStep}) {}

Harness::Harness(EngineConfig config) {
    engine_ = std::make_unique<Engine>(config);
    Random::shared().seed(1);
    engine_->setScene(std::make_unique<Scene>("Test"));
}

Harness::~Harness() {
    engine_.reset();
}

void Harness::stepSeconds(double seconds) {
    // Rounds because the step is inexact: 1 second over 1.0f / 60.0f is just under 60, and
    // truncating would lose a frame.
    int frames = int(std::llround(seconds / engine_->config().fixedFrameStep));
    step(frames);
}

}  // namespace iron::test
