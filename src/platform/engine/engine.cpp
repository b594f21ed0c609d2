// The frame loop in its fixed order, the main-thread queue and the phase hooks.
#include "platform/engine/engine.h"

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/engine/registry.h"

namespace iron {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

struct MainThreadPoster::Gate {
    std::mutex mutex;
    Engine* engine = nullptr;
};

bool MainThreadPoster::post(std::function<void()> work) const {
    if (!gate_) return false;
    std::lock_guard lock(gate_->mutex);
    if (!gate_->engine) return false;
    gate_->engine->post(std::move(work));
    return true;
}

bool MainThreadPoster::alive() const {
    if (!gate_) return false;
    std::lock_guard lock(gate_->mutex);
    return gate_->engine != nullptr;
}

void runGuarded(Component& c, const char* callback, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error(c.typeName() + "." + callback + " on " + c.object().path() + ": " + e.what());
    }
}

Engine::Engine(EngineConfig config)
    : config_(config), platform_(std::make_unique<HeadlessPlatform>()),
      gate_(std::make_shared<MainThreadPoster::Gate>()) {
    IRON_ASSERT(gCurrent == nullptr, "only one engine runs at a time");
    gCurrent = this;
    gate_->engine = this;
}

Engine::~Engine() {
    {
        // Close the gate first: a worker posting from now on drops its work.
        std::lock_guard lock(gate_->mutex);
        gate_->engine = nullptr;
    }
    scenes_.joinAll();
    routines_.clear();
    delayed_.clear();
    scene_.reset();
    gCurrent = nullptr;
}

Engine& Engine::current() {
    IRON_ASSERT(gCurrent != nullptr, "no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() { return gCurrent; }

void Engine::post(std::function<void()> work) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(work));
}

int Engine::addPhaseHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Engine::removePhaseHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::runPhase(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        auto fn = hooks_[i].fn;  // a hook may add or remove hooks
        try {
            fn();
        } catch (const std::exception& e) {
            log::error(std::string("frame hook: ") + e.what());
        }
    }
}

void Engine::drainQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            log::error(std::string("main-thread work: ") + e.what());
        }
    }
}

Scene& Engine::setScene(std::unique_ptr<Scene> scene) {
    swapScene(std::move(scene));
    return *scene_;
}

bool Engine::loadNow(const std::string& name) {
    std::string error;
    auto next = scenes_.build(name, error);
    if (!next) {
        log::error(error);
        return false;
    }
    swapScene(std::move(next));
    return true;
}

void Engine::swapScene(std::unique_ptr<Scene> next) {
    // Nothing of the old scene survives: its routines and calls go with it.
    routines_.clear();
    delayed_.clear();
    std::unique_ptr<Scene> old = std::move(scene_);
    old.reset();
    scene_ = std::move(next);
    if (scene_) scene_->goLive();
}

void Engine::applySceneChange() {
    std::string error, name;
    std::unique_ptr<Scene> next = scenes_.takeNextScene(error, name);
    if (next) {
        swapScene(std::move(next));
    } else if (!error.empty()) {
        log::error(error);
    }
}

namespace {

// Each tick's own loop, so the call in it is a plain virtual call rather than one through a
// member pointer.
struct PhysicsTick {
    static constexpr const char* kName = "onPhysicsTick";
    static void run(Component& c) { c.onPhysicsTick(); }
};
struct FrameTick {
    static constexpr const char* kName = "onFrame";
    static void run(Component& c) { c.onFrame(); }
};
struct LateFrameTick {
    static constexpr const char* kName = "onLateFrame";
    static void run(Component& c) { c.onLateFrame(); }
};

}  // namespace

void Engine::logTickError(Component& c, const char* tick, const std::exception& e) {
    log::error(c.typeName() + "." + tick + " on " + c.object().path() + ": " + e.what());
}

template <class Tick>
void Engine::runTicks(const std::vector<Component*>& list) {
    // Only the components whose type overrides this tick: most (renderers, colliders) do not.
    // The list stays as it is for this pass (it is rebuilt only when the frame loop asks for it
    // between passes); a component switched off meanwhile is skipped, and one removed is still
    // in memory until the end of the frame.
    for (Component* c : list) {
        // One test for both: switched on, and had its first frame.
        if (!(c->activeState_ & c->hadFirstFrame_)) continue;
        try {
            Tick::run(*c);
        } catch (const std::exception& e) {
            logTickError(*c, Tick::kName, e);
        }
    }
}

void Engine::runFirstFrames(Scene& s) {
    for (int pass = 0; pass < 64 && s.firstFramesWaiting(); ++pass) {
        s.clearFirstFramesWaiting();
        const std::vector<Component*>& list = s.activeComponents();
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            Component* c = list[i];
            if (!c->activeState_ || c->hadFirstFrame_) continue;
            c->hadFirstFrame_ = true;
            runGuarded(*c, "onFirstFrame", [c] { c->onFirstFrame(); });
        }
    }
}

void Engine::runPhysics(Scene& s) {
    const double step = FrameTime::kPhysicsStep;
    time_.physicsAccumulator += time_.frameStep();
    int ticks = 0;
    while (time_.physicsAccumulator + FrameTime::kSlack >= step && ticks < FrameTime::kMaxPhysicsTicksPerFrame) {
        time_.setInPhysicsTick(true);
        runTicks<PhysicsTick>(s.tickList(kPhysicsTickBit));
        if (PhysicsStepper* p = s.physicsStepper()) {
            p->step(float(step));
            p->dispatchContacts();
        }
        time_.setInPhysicsTick(false);
        time_.physicsAccumulator -= step;
        ++ticks;
    }
    // After a long stall the backlog is dropped rather than chased.
    if (time_.physicsAccumulator >= step) time_.physicsAccumulator = 0;
    if (time_.physicsAccumulator < 0) time_.physicsAccumulator = 0;
}

void Engine::frame(float realStep) {
    time_.beginFrame(realStep);
    applySceneChange();                      // 1
    drainQueue();                            // 2
    runPhase(FramePhase::Input);
    Scene* s = scene_.get();
    if (s) {
        runFirstFrames(*s);                  // 3
        runPhysics(*s);                      // 4
        runTicks<FrameTick>(s->tickList(kFrameTickBit));  // 5
        delayed_.runDue(time_.gameClock());  // 6
        s->dueRemovals(time_.gameClock());
        routines_.runDue(time_);
        runTicks<LateFrameTick>(s->tickList(kLateFrameTickBit));  // 7
    }
    runPhase(FramePhase::Draw);              // 8
    if (s) s->processRemovals();             // 9
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

}  // namespace iron
