// Frame dispatch and routine resume against hand-written baselines (targets: at most 1.5x).
#include <benchmark/benchmark.h>

#include "common/ratio_reporter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/engine.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace iron {
namespace {

constexpr int kComponents = 10000;

class NoOp : public Component {
public:
    void onPhysicsTick() override { benchmark::ClobberMemory(); }
    void onFrame() override { benchmark::ClobberMemory(); }
    void onLateFrame() override { benchmark::ClobberMemory(); }
};

// One physics tick per frame, so a frame makes three calls per component.
EngineConfig oneTickPerFrame() {
    EngineConfig config;
    config.fixedFrameStep = 0.02f;
    return config;
}

std::vector<Component*> makeNoOps(Scene& scene) {
    std::vector<Component*> out;
    for (int i = 0; i < kComponents; ++i) out.push_back(&scene.createObject("o").add<NoOp>());
    return out;
}

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine(oneTickPerFrame());
    Scene& scene = engine.setScene(std::make_unique<Scene>("Bench"));
    makeNoOps(scene);
    engine.frame();
    for (auto _ : state) engine.frame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// Baseline: the same component objects, plain loops of the same virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine(oneTickPerFrame());
    Scene& scene = engine.setScene(std::make_unique<Scene>("Bench"));
    std::vector<Component*> objects = makeNoOps(scene);
    for (auto _ : state) {
        for (Component* o : objects) o->onPhysicsTick();
        for (Component* o : objects) o->onFrame();
        for (Component* o : objects) o->onLateFrame();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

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

void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.setScene(std::make_unique<Scene>("Bench"));
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) {
        auto& w = scene.createObject("w").add<Waiter>();
        w.startRoutine(w.run());
        waiters.push_back(&w);
    }
    engine.frame();
    long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.routines().runDue(engine.time());
        engine.time().beginFrame(1.0f / 60);
        ++frames;
    }
    long allocs = gAllocations.load() - before;
    state.counters["allocs_per_resume"] = double(allocs) / double(frames * 1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Baseline: what a component would do without routines, a hand-written state machine in its
// own tick doing the same one-frame wait, over components of the same kind of scene.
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

void BM_StateMachine(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.setScene(std::make_unique<Scene>("Bench"));
    std::vector<Component*> machines;
    for (int i = 0; i < 1000; ++i) machines.push_back(&scene.createObject("m").add<Machine>());
    for (auto _ : state) {
        for (Component* m : machines) m->onFrame();  // the tick a hand-written one needs
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_FrameDispatch);
BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_RoutineResume);
BENCHMARK(BM_StateMachine);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
    // The ratios the targets are stated in, from the runs above.
    iron::bench::RatioReporter reporter(
        [](std::ostream& out, const iron::bench::RatioReporter& runs) {
            auto line = [&](const char* what, const char* a, const char* b, double target) {
                auto r = runs.ratio(a, b);
                if (!r) return;
                char text[160];
                std::snprintf(text, sizeof text, "ratio %s: %.2fx (target at most %.1fx)%s\n", what, *r, target,
                              *r <= target ? "" : "  ABOVE TARGET");
                out << text;
            };
            line("frame dispatch vs plain virtual loop", "BM_FrameDispatch", "BM_PlainVirtualLoop", 1.5);
            line("routine resume vs state machine", "BM_RoutineResume", "BM_StateMachine", 1.5);
        },
        true);
    return iron::bench::runBenchmarks(argc, argv, reporter);
}
