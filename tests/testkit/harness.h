// Headless harness: an engine with a fixed frame step and a fresh scene, stepped frame by frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"

namespace iron::test {

/// Owns an engine and a live scene. Tests add objects, then step frames; nothing sleeps.
class Harness {
  public:
    explicit Harness(float frameStep = 1.0f / 60.0f);
    explicit Harness(EngineConfig config);
    ~Harness();

    Engine& engine() { return *engine_; }
    Scene& scene() { return *engine_->scene(); }
    FrameTime& time() { return engine_->time(); }
    LogCapture& log() { return log_; }

    /// A new object at the root of the running scene (active at once).
    SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    void step(int frames = 1) { engine_->runFrames(frames); }
    /// Steps until `seconds` of real time have passed (whole frames).
    void stepSeconds(double seconds);

  private:
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace iron::test
