// A headless battle of level 1 with the bot: simulated seconds per real second, and the physics
// share.
//
// Baseline: the same battle with nobody at the controls (only OK pressed), in the same run; the
// ratio between the two is what the bot's looking around costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/game_setup.h"
#include "battle/game_manager.h"
#include "bot/bot.h"
#include "platform/core/random.h"
#include "platform/data/data.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"

namespace iron::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Times the physics world's step and contact dispatch for the frame loop.
class TimedStepper : public PhysicsStepper {
  public:
    explicit TimedStepper(PhysicsStepper& inner) : inner_(inner) {}
    void step(float dt) override {
        auto t0 = Clock::now();
        inner_.step(dt);
        ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    void dispatchContacts() override {
        auto t0 = Clock::now();
        inner_.dispatchContacts();
        ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    double ns = 0;

  private:
    PhysicsStepper& inner_;
};

struct Battle {
    double simulatedSeconds = 0, realSeconds = 0, physicsShare = 0;
    bool won = false;
};

Battle playBattle(bool bot) {
    app::registerAllComponents();
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("Mode", 1);
    PrefsStore::shared().write("LevelNo", 1);
    PrefsStore::shared().write("Equiped", 0);
    Random::shared().seed(1);
    Engine engine;
    auto files = installSceneFiles(IRON_ASSETS_DIR, engine);
    FrameClockAds ads;
    ads.install();
    Battle b;
    if (!engine.loadNow("GamePlay")) return b;
    InputSystem input(engine);
    input.add(std::make_unique<PlayerBot>(BotGoal{1, 1, 0, !bot}));
    Scene* scene = engine.scene();
    PhysicsStepper* world = scene->physicsStepper();
    if (!world) return b;
    TimedStepper timed(*world);
    scene->setPhysicsStepper(&timed);

    const auto start = Clock::now();
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
        engine.frame();
        ads.tick();
        GameManager* gm = GameManager::instance.get();
        if (engine.scene() != scene || (gm && gm->IsEntered)) {
            b.won = gm && gm->isGameComplete;
            break;
        }
    }
    b.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    b.simulatedSeconds = engine.time().gameClock();
    b.physicsShare = b.realSeconds > 0 ? timed.ns * 1e-9 / b.realSeconds : 0;
    if (engine.scene() == scene)
        scene->setPhysicsStepper(world);  // the timer goes before the scene
    return b;
}

Battle botRun, idleRun;

void BotBattle(benchmark::State& state) {
    for (auto _ : state) botRun = playBattle(true);
    state.counters["sim_s_per_s"] = botRun.simulatedSeconds / botRun.realSeconds;
    state.counters["physics_share"] = botRun.physicsShare;
    state.counters["won"] = botRun.won ? 1 : 0;
}
BENCHMARK(BotBattle)->Iterations(1)->Unit(benchmark::kSecond);

void IdleBattle(benchmark::State& state) {
    for (auto _ : state) idleRun = playBattle(false);
    state.counters["sim_s_per_s"] = idleRun.simulatedSeconds / idleRun.realSeconds;
    state.counters["physics_share"] = idleRun.physicsShare;
}
BENCHMARK(IdleBattle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using iron::bench::botRun;
    using iron::bench::idleRun;
    if (botRun.realSeconds > 0 && idleRun.realSeconds > 0) {
        const double bot = botRun.simulatedSeconds / botRun.realSeconds;
        const double idle = idleRun.simulatedSeconds / idleRun.realSeconds;
        std::printf(
            "headless battle, level 1 with the bot: %.0f simulated seconds a second (%s in %.1f s "
            "of game), "
            "physics step %.0f%% of frame time; without a player %.0f a second, physics %.0f%%; "
            "the bot's frames cost %.2fx the idle ones (target: at least 20 simulated seconds a "
            "second)\n",
            bot, botRun.won ? "won" : "not won", botRun.simulatedSeconds, botRun.physicsShare * 100,
            idle, idleRun.physicsShare * 100, idle / bot);
    }
    return 0;
}
