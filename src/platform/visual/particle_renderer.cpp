// ParticleRenderer: the emission's clock and what it has put out.
#include "platform/visual/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace iron {

void ParticleRenderer::play() {
    time_ = 0;
    stoppedAt_ = -1;
    playing_ = true;
}

void ParticleRenderer::stop() {
    if (playing_ && stoppedAt_ < 0) stoppedAt_ = std::min(time_, emissionEnd());
}

float ParticleRenderer::emissionEnd() const {
    if (stoppedAt_ >= 0) return stoppedAt_;
    return looping ? INFINITY : std::max(0.0f, duration);
}

bool ParticleRenderer::isEmitting() const {
    return playing_ && time_ < emissionEnd();
}

bool ParticleRenderer::isAlive() const {
    return playing_ && time_ < emissionEnd() + std::max(0.0f, particleLifetime);
}

int ParticleRenderer::particleCount() const {
    if (!playing_) return 0;
    // Particles alive now were born within the last lifetime and while emission was on.
    float from = std::max(0.0f, time_ - std::max(0.0f, particleLifetime));
    float to = std::min(time_, emissionEnd());
    if (to <= from) return 0;
    // The small slack keeps a summed-up clock from losing a particle to rounding.
    return int(std::floor((to - from) * std::max(0.0f, emissionRate) + 1e-3f));
}

void ParticleRenderer::onActivate() {
    if (playOnActivate) play();
}

void ParticleRenderer::onFrame() {
    if (playing_) time_ += realTime ? frameTime().realFrameStep() : frameTime().frameStep();
}

}  // namespace iron
