// Frame dispatch and routine resume against hand-written baselines, timed side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/side_by_side.h"
#include "platform/engine/engine.h"
#include "testkit/counting_new.h"

namespace iron::bench {
namespace {

constexpr int kComponents = 10000;

// A scene's usual mix: most components (mesh renderers, colliders, lights) override no tick;
// of those that do, most have a frame tick, fewer a physics or a late one.
class Still : public Component {};
class FrameOnly : public Component {
  public:
    void onFrame() override { benchmark::ClobberMemory(); }
};
class PhysicsOnly : public Component {
  public:
    void onPhysicsTick() override { benchmark::ClobberMemory(); }
};
class LateOnly : public Component {
  public:
    void onLateFrame() override { benchmark::ClobberMemory(); }
};
class FrameAndPhysics : public Component {
  public:
    void onFrame() override { benchmark::ClobberMemory(); }
    void onPhysicsTick() override { benchmark::ClobberMemory(); }
};

// One physics tick per frame.
EngineConfig oneTickPerFrame() {
    EngineConfig config;
    config.fixedFrameStep = 0.02f;
    return config;
}

/// The components that override each tick, as a hand-written game would keep them.
struct TickLists {
    std::vector<Component*> physics, frame, late;
};

/// Vehicles of 25 parts each: a root with a ticking component or two, parts with renderers.
TickLists makeMix(Scene& scene) {
    TickLists lists;
    int made = 0;
    for (int v = 0; made < kComponents; ++v) {
        SceneObject& root = scene.createObject("Vehicle");
        for (int p = 0; p < 25 && made < kComponents; ++p, ++made) {
            SceneObject& part = p == 0 ? root : root.createChild("Part");
            const int kind = (v * 25 + p) % 100;
            if (kind < 73) {
                part.add<Still>();
            } else if (kind < 88) {
                lists.frame.push_back(&part.add<FrameOnly>());
            } else if (kind < 94) {
                lists.physics.push_back(&part.add<PhysicsOnly>());
            } else if (kind < 97) {
                lists.late.push_back(&part.add<LateOnly>());
            } else {
                Component& c = part.add<FrameAndPhysics>();
                lists.physics.push_back(&c);
                lists.frame.push_back(&c);
            }
        }
    }
    return lists;
}

// Each take is a batch of calls, and a round keeps the fastest of several takes. A routine
// step of a thousand routines takes a few microseconds, so each of its takes starts warm. A
// frame of ten thousand components goes through more memory than the caches hold, and a take
// is timed as it comes, after the other side's.
constexpr SideBySide kDispatchTiming{.rounds = 21, .takes = 5, .batch = 20, .warm = false};
constexpr SideBySide kResumeTiming{.rounds = 41, .takes = 7, .batch = 20, .warm = true};

void FrameDispatch(benchmark::State& state) {
    Engine engine(oneTickPerFrame());
    Scene& scene = engine.setScene(std::make_unique<Scene>("Bench"));
    TickLists lists = makeMix(scene);
    engine.frame();
    Spread r;
    for (auto _ : state) {
        r = timeSideBySide(
            kDispatchTiming, [&] { engine.frame(); },
            [&] {
                for (Component* c : lists.physics) c->onPhysicsTick();
                for (Component* c : lists.frame) c->onFrame();
                for (Component* c : lists.late) c->onLateFrame();
            });
    }
    const long before = test::heapAllocations.load();
    for (int i = 0; i < 100; ++i) engine.frame();
    const double allocs = double(test::heapAllocations.load() - before) / 100;
    Targets::shared().ratio("frame dispatch, 10,000 components (27% ticking) vs plain loop", r,
                            1.2);
    Targets::shared().atMost("allocations per frame of that scene", allocs, "", 0);
}
BENCHMARK(FrameDispatch)->Iterations(1)->Unit(benchmark::kMillisecond);

class Waiter : public Component {
  public:
    long resumes = 0;
    Routine run() {
        for (;;) {
            ++resumes;
            co_await nextFrame();
        }
    }
};

// Baseline: what a component would do without routines, a hand-written state machine in its
// own tick doing the same one-frame wait.
class Machine : public Component {
  public:
    long resumes = 0;
    uint64_t waitFrame = 0;
    int state = 0;
    uint64_t frame = 0;
    void onFrame() override { step(++frame); }
    void step(uint64_t now) {
        if (waitFrame >= now) return;
        switch (state) {
            case 0:
                ++resumes;
                waitFrame = now;
                break;
        }
    }
};

void RoutineResume(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.setScene(std::make_unique<Scene>("Bench"));
    for (int i = 0; i < 1000; ++i) {
        auto& w = scene.createObject("w").add<Waiter>();
        w.startRoutine(w.run());
    }
    std::vector<Component*> machines;
    for (int i = 0; i < 1000; ++i) machines.push_back(&scene.createObject("m").add<Machine>());
    engine.frame();
    // One frame of each: the routines' step of the frame loop, and the machines' ticks.
    auto resumeAll = [&] {
        engine.routines().runDue(engine.time());
        engine.time().beginFrame(1.0f / 60);
    };
    auto tickAll = [&] {
        for (Component* m : machines) m->onFrame();
        benchmark::ClobberMemory();
    };
    Spread r;
    for (auto _ : state) r = timeSideBySide(kResumeTiming, resumeAll, tickAll);
    // Counted apart from the timing, so the count costs neither side anything.
    const long before = test::heapAllocations.load(std::memory_order_relaxed);
    for (int i = 0; i < 100; ++i) resumeAll();
    const long allocs = test::heapAllocations.load(std::memory_order_relaxed) - before;
    Targets::shared().ratio("routine resume vs hand-written state machine", r, 1.2);
    Targets::shared().atMost("allocations per routine resume", double(allocs) / (100 * 1000), "",
                             0);

    // Routines that start and end over and over (a gun's reload, a transformation) take their
    // frames from those that ended before.
    auto& starter = scene.createObject("s").add<Waiter>();
    auto burst = [&] {
        for (int i = 0; i < 100; ++i) starter.startRoutine(starter.run());
        engine.frame();
        starter.stopAllRoutines();
        engine.frame();
    };
    burst();
    const long beforeStarts = test::heapAllocations.load(std::memory_order_relaxed);
    for (int i = 0; i < 10; ++i) burst();
    const long startAllocs = test::heapAllocations.load(std::memory_order_relaxed) - beforeStarts;
    Targets::shared().atMost("allocations per routine start, once others have ended",
                             double(startAllocs) / 1000, "", 0);
}
BENCHMARK(RoutineResume)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    return iron::bench::runWithTargets(argc, argv);
}
