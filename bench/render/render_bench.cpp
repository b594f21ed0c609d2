// A battle frame drawn in a hidden window: draw calls and time, with meshes batched and alone.
//
// Baseline: the same frame with every mesh drawn on its own, in the same run. A phone's browser
// pays for each draw call, so the count is the figure to watch (target: at most 200 a frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "app/game_setup.h"
#include "bot/bot.h"
#include "common/ratio_reporter.h"
#include "platform/core/random.h"
#include "platform/data/data.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/render/gl.h"
#include "platform/render/render.h"
#include "platform/ui/layout.h"
#include "platform/visual/camera.h"
#include "platform/window/window.h"

namespace iron::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// Twenty seconds into the battle, with the bot driving: enemies, shells, coins and effects.
constexpr int kFramesIntoBattle = 1200;

/// The battle being drawn: one engine runs at a time, so one environment after the other.
struct Battlefield {
    int mode = 0;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneFiles> files;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<FrameClockAds> ads;

    /// In the reverse order of making: the input and the ads before the engine they serve.
    void close() {
        input.reset();
        ads.reset();
        files.reset();
        engine.reset();
        mode = 0;
    }
};

struct Display {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Renderer> renderer;
    Battlefield battle;
    std::string problem;
};

Display& display() {
    static Display d = [] {
        Display out;
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.vsync = false;
        out.window = GameWindow::open(config, out.problem);
        if (out.window) out.renderer = Renderer::create(IRON_ASSETS_DIR, out.problem);
        return out;
    }();
    return d;
}

/// The battle of `mode`, level 1, run to the same frame.
Scene* battle(int mode) {
    Battlefield& b = display().battle;
    if (b.mode == mode && b.engine) return b.engine->scene();
    b.close();
    display().renderer->scenePass().forgetScene();
    app::registerAllComponents();
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("Mode", mode);
    PrefsStore::shared().write("LevelNo", 1);
    PrefsStore::shared().write("Equiped", 0);
    Random::shared().seed(1);
    b.mode = mode;
    b.engine = std::make_unique<Engine>();
    b.files = installSceneFiles(IRON_ASSETS_DIR, *b.engine);
    b.ads = std::make_unique<FrameClockAds>();
    b.ads->install();
    if (!b.engine->loadNow("GamePlay")) return nullptr;
    b.input = std::make_unique<InputSystem>(*b.engine);
    b.input->add(std::make_unique<PlayerBot>(BotGoal{mode, 1, 0, false}));
    for (int f = 0; f < kFramesIntoBattle; ++f) {
        b.engine->frame();
        b.ads->tick();
    }
    return b.engine->scene();
}

std::map<std::string, render::DrawStats> drawn;

void BattleFrame(benchmark::State& state, int mode, bool batched) {
    Display& d = display();
    if (!d.renderer) {
        state.SkipWithError(("no display: " + d.problem).c_str());
        return;
    }
    Scene* scene = battle(mode);
    if (!scene) {
        state.SkipWithError("the battle scene did not load");
        return;
    }
    const Vec2 size = d.window->drawableSize();
    setUiScreenSize(size);
    Camera::setViewportAspect(size.x / size.y);
    d.renderer->scenePass().batchMeshes = batched;
    d.renderer->draw(scene, size);  // the batches are built before the timing starts
    for (auto _ : state) {
        d.renderer->draw(scene, size);
        glFinish();
    }
    render::DrawStats s = d.renderer->lastFrameStats();
    drawn[(batched ? "Batched/" : "EachMeshAlone/") + std::to_string(mode)] = s;
    state.counters["draws"] = s.total();
    state.counters["scene"] = s.scene;
    state.counters["interface"] = s.interface;
    d.renderer->scenePass().batchMeshes = true;
}

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    using namespace iron::bench;
    for (int mode = 1; mode <= 3; ++mode) {
        benchmark::RegisterBenchmark(("EachMeshAlone/" + std::to_string(mode)).c_str(), BattleFrame,
                                     mode, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Batched/" + std::to_string(mode)).c_str(), BattleFrame, mode,
                                     true)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter([](std::ostream& out, const RatioReporter& runs) {
        const char* names[] = {"", "desert", "industrial", "snow"};
        for (int mode = 1; mode <= 3; ++mode) {
            const std::string alone = "EachMeshAlone/" + std::to_string(mode);
            const std::string batched = "Batched/" + std::to_string(mode);
            auto a = drawn.find(alone), b = drawn.find(batched);
            auto ratio = runs.ratio(batched, alone);
            if (a == drawn.end() || b == drawn.end() || !ratio) continue;
            char line[400];
            std::snprintf(line, sizeof line,
                          "battle frame, level 1 %s, %d frames in: %d draw calls with each mesh "
                          "alone, %d batched (%d batches of %d meshes; target: at most 200); "
                          "frame time batched %.2fx alone\n",
                          names[mode], kFramesIntoBattle, a->second.total(), b->second.total(),
                          b->second.batches, b->second.batchedMeshes, *ratio);
            out << line;
        }
    });
    int status = runBenchmarks(argc, argv, reporter);
    display().battle.close();
    return status;
}
