// A steady frame of a running battle allocates nothing on the heap: the densest level, left to
// its enemies or played by the bot, counted with the program's own operator new (a binary of
// its own for that).
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "app/game_setup.h"
#include "battle/game_manager.h"
#include "bot/bot.h"
#include "bot/frame_clock_ads.h"
#include "platform/core/block_pool.h"
#include "platform/core/random.h"
#include "platform/data/data.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "testkit/counting_new.h"

namespace iron {
namespace {

// With IRON_ALLOC_TRACE set, every allocation of the counted frames prints where it was made
// (resolve the addresses with addr2line -f -C -e build/bin/test_app_steady_frame).
void traceAllocation() {
    test::onAllocation = nullptr;  // backtrace() may allocate itself
    void* frames[24];
    backtrace_symbols_fd(frames, backtrace(frames, 24), 2);
    (void)!write(2, "----\n", 5);
    test::onAllocation = &traceAllocation;
}

/// The bot, with the heap allocations made while it looks and decides counted on their own.
class CountedBot : public InputSource {
  public:
    explicit CountedBot(BotGoal goal) : bot_(goal) {}
    void poll(InputContext& input) override {
        const long before = test::heapAllocations.load();
        bot_.poll(input);
        allocations += test::heapAllocations.load() - before;
    }
    long allocations = 0;

  private:
    PlayerBot bot_;
};

struct SteadyCase {
    const char* who;
    bool idle;  // the bot only answers the objective panel
    // Frames before the count (every kind of thing the battle makes has been made once) and
    // frames counted.
    int warmUpFrames, countedFrames;
    // Whose allocations must be none: the whole frame's, or only the bot's own moves'.
    bool wholeFrame;
};

class SteadyFrame : public testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyFrame, ABattleRunningOnAllocatesNothing) {
    const SteadyCase& c = GetParam();
    app::registerAllComponents();
    PrefsStore::setShared(PrefsStore::inMemory());
    app::writeBattleChoice(2, 3, 0);
    Random::shared().seed(1);
    // Ads on the frame clock, as the bot's runs have them: the simulated ones become ready after
    // a second of wall-clock time, which on a loaded machine falls inside the counted minute.
    FrameClockAds ads;
    ads.install();
    Engine engine;
    auto files = installSceneFiles(IRON_SOURCE_DIR "/assets", engine);
    ASSERT_TRUE(engine.loadNow("GamePlay"));
    // Left to its enemies, the objective panel is still answered and the battle runs on.
    // Played, the bot drives, maps the field, plans its ways, fires and changes form.
    InputSystem input(engine);
    auto owned = std::make_unique<CountedBot>(BotGoal{2, 3, 0, c.idle});
    CountedBot& bot = *owned;
    input.add(std::move(owned));
    Scene* scene = engine.scene();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine.frame();
            ads.tick();
        }
    };
    frames(c.warmUpFrames);
    ASSERT_EQ(engine.scene(), scene);
    ASSERT_TRUE(GameManager::instance.get());
    const double clockBefore = engine.time().gameClock();
    const int killsBefore = GameManager::instance->Kills;
    const long before = test::heapAllocations.load();
    bot.allocations = 0;
    if (std::getenv("IRON_ALLOC_TRACE")) test::onAllocation = &traceAllocation;
    frames(c.countedFrames);
    test::onAllocation = nullptr;
    // Under the address sanitizer the block pool hands every block to the heap, so only the
    // battle itself is checked there.
    if (block_pool::reuses()) {
        if (c.wholeFrame) {
            EXPECT_EQ(test::heapAllocations.load() - before, 0)
                << "heap allocations in the battle " << c.who;
        }
        EXPECT_EQ(bot.allocations, 0) << "heap allocations of the bot's moves, " << c.who;
    }
    EXPECT_EQ(engine.scene(), scene);
    EXPECT_NEAR(engine.time().gameClock() - clockBefore, c.countedFrames / 60.0, 0.5)
        << "the battle ran all along (a frozen one would allocate nothing and prove nothing)";
    if (!c.idle) {
        EXPECT_GT(GameManager::instance->Kills, killsBefore)
            << "the bot fought in the counted frames";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Battles, SteadyFrame,
    testing::Values(
        // Ten seconds for the panel to go, everything to land and settle and the first shots to
        // fly and hit; then a minute in which shells fly, hit, burn and go, over and over.
        SteadyCase{"left to its enemies", true, 600, 3600, true},
        // Fifty seconds for the bot to map the field, drive up, fight in the tank and turn into
        // the robot; then half a minute of the robot's fight, wrecks, the change back to the
        // tank and the drive on.
        SteadyCase{"played by the bot", false, 3000, 1800, true}),
    [](const testing::TestParamInfo<SteadyCase>& p) {
        return p.param.idle ? "LeftToItsEnemies" : "PlayedByTheBot";
    });

}  // namespace
}  // namespace iron
