// The engine: one frame loop over the current scene, in the fixed order every component relies on.
//
// Each frame: (1) a scene change asked for takes effect; (2) main-thread work, device input and
// interface presses; (3) first frames, repeated until none waits; (4) physics ticks at 0.02 s of
// scaled time each, with the world step and contact callbacks; (5) frame ticks; (6) due delayed
// calls and routines; (7) late frame ticks; (8) drawing; (9) removals asked for in the frame.
// One Engine exists at a time; components reach it through `engine()`.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/platform.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"

namespace iron {

enum class FramePhase { Input, Draw };

class Engine;

/// Hands work to one engine's main-thread queue from any thread. Worker threads keep one of
/// these instead of the engine itself: once that engine is gone, posting does nothing, so a
/// worker that outlives it never touches freed memory. Cheap to copy.
class MainThreadPoster {
  public:
    MainThreadPoster() = default;
    /// Queues `work` for step 2 of the engine's next frame; false (work dropped) when the
    /// engine is gone or there never was one.
    bool post(std::function<void()> work) const;
    /// The engine behind it still runs.
    bool alive() const;

    struct Gate;

  private:
    friend class Engine;
    explicit MainThreadPoster(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    std::shared_ptr<Gate> gate_;
};

struct EngineConfig {
    /// Headless runs use a fixed frame step so that a run is repeatable.
    float fixedFrameStep = 1.0f / 60.0f;
    /// Nobody sees the frames (headless runs): components whose work only feeds the picture
    /// (the gun's aim mark, spinning rotors, the aimed enemy's health panel) skip it. Nothing
    /// that play depends on may be skipped, so a run plays the same with or without a window.
    bool nothingDraws = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    FrameTime& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    /// The running scene, or null before the first load.
    Scene* scene() const { return scene_.get(); }
    Platform& platform() { return *platform_; }
    void setPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    const EngineConfig& config() const { return config_; }
    /// See EngineConfig::nothingDraws.
    bool nothingDraws() const { return config_.nothingDraws; }

    /// One frame with the fixed frame step.
    void frame() { frame(config_.fixedFrameStep); }
    /// One frame of `realStep` seconds.
    void frame(float realStep);
    void runFrames(int count);
    /// Makes `scene` the running scene now (tests and tools; the game loads by name).
    Scene& setScene(std::unique_ptr<Scene> scene);
    /// Loads a scene by name now, outside the frame loop (start-up). False when it cannot.
    bool loadNow(const std::string& name);

    /// Work for the main thread, from any thread; run in step 2 of the next frame.
    void post(std::function<void()> work);
    /// A poster to this engine that stays safe to use after the engine is gone.
    MainThreadPoster poster() const { return MainThreadPoster(gate_); }
    /// Adds work done in a phase of every frame (device input, interface presses, drawing).
    int addPhaseHook(FramePhase phase, std::function<void()> hook);
    void removePhaseHook(int id);

    bool quitRequested() const { return platform_->quitRequested(); }

  private:
    void applySceneChange();
    void swapScene(std::unique_ptr<Scene> next);
    void runPhase(FramePhase phase);
    void drainQueue();
    void runFirstFrames(Scene& s);
    void runPhysics(Scene& s);
    template <class Tick>
    void runTicks(const std::vector<Component*>& list);
    static void logTickError(Component& c, const char* tick, const std::exception& e);

    EngineConfig config_;
    FrameTime time_;
    SceneManager scenes_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Platform> platform_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::shared_ptr<MainThreadPoster::Gate> gate_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
};

/// The running engine.
inline Engine& engine() {
    return Engine::current();
}
/// Its clocks.
inline FrameTime& frameTime() {
    return Engine::current().time();
}

/// Runs one lifecycle callback, logging (never throwing) what it raises:
/// "GameManager.onFrame on /Managers/GameManager: ...".
void runGuarded(Component& c, const char* callback, const std::function<void()>& fn);

}  // namespace iron
