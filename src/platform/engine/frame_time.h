// The frame loop's clocks: time scale, frame and physics steps, scaled game clock, real clock.
#pragma once

#include <cstdint>

namespace iron {

class FrameTime {
public:
    /// The physics step: 0.02 s of scaled time.
    static constexpr float kPhysicsStep = 0.02f;
    /// The longest frame step counted; a longer stall is cut to this.
    static constexpr float kMaxFrameStep = 1.0f / 3.0f;
    /// At most this many physics ticks in one frame, so a slow frame never snowballs.
    static constexpr int kMaxPhysicsTicksPerFrame = 8;
    /// Slack when comparing clocks with due times: steps are floats, so 25 steps of 0.02 s
    /// add up to a hair under 0.5 s and must still count as 0.5 s.
    static constexpr double kSlack = 1e-6;

    /// The global time scale: 1 while the game runs, 0 while it is frozen.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Scaled step of the current frame (0 while frozen).
    float frameStep() const { return frameStep_; }
    /// Real step of the current frame, whatever the time scale.
    float realFrameStep() const { return realFrameStep_; }
    float physicsStep() const { return kPhysicsStep; }
    /// The step that applies to the callback now running: the physics step inside a physics
    /// tick, the scaled frame step elsewhere.
    float delta() const { return inPhysicsTick_ ? kPhysicsStep : frameStep_; }
    bool inPhysicsTick() const { return inPhysicsTick_; }

    /// Scaled seconds since launch.
    double gameClock() const { return gameClock_; }
    /// Real seconds since launch.
    double realClock() const { return realClock_; }
    /// Frames run since launch.
    uint64_t frameCount() const { return frameCount_; }

    /// Starts a frame of `realStep` seconds (the engine calls this).
    void beginFrame(float realStep);
    void setInPhysicsTick(bool on) { inPhysicsTick_ = on; }
    /// Back to launch state (tests).
    void reset() { *this = FrameTime(); }

    /// Scaled time that holds physics steps not yet taken.
    double physicsAccumulator = 0;

private:
    float timeScale_ = 1;
    float frameStep_ = 0;
    float realFrameStep_ = 0;
    bool inPhysicsTick_ = false;
    double gameClock_ = 0;
    double realClock_ = 0;
    uint64_t frameCount_ = 0;
};

}  // namespace iron
