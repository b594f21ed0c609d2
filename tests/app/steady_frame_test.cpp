// A steady frame of a running battle allocates nothing on the heap: the densest level, left to
// its enemies, counted with the program's own operator new (a binary of its own for that).
#include <gtest/gtest.h>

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

TEST(SteadyFrame, ABattleLeftToItsEnemiesAllocatesNothing) {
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
    // Nobody at the controls: the objective panel is answered, and the battle runs on.
    InputSystem input(engine);
    input.add(std::make_unique<PlayerBot>(BotGoal{2, 3, 0, true}));
    Scene* scene = engine.scene();
    // Ten seconds for the panel to go, everything to land and settle, and the first shots to
    // fly and hit (each kind of thing made for the first time finds its storage).
    for (int i = 0; i < 600; ++i) {
        engine.frame();
        ads.tick();
    }
    ASSERT_EQ(engine.scene(), scene);
    const double clockBefore = engine.time().gameClock();
    const long before = test::heapAllocations.load();
    // A minute of battle: the enemies fire shells that hit, burn and go, over and over.
    constexpr int kFrames = 3600;
    for (int i = 0; i < kFrames; ++i) {
        engine.frame();
        ads.tick();
    }
    // Under the address sanitizer the block pool hands every block to the heap, so only the
    // battle itself is checked there.
    if (block_pool::reuses()) {
        EXPECT_EQ(test::heapAllocations.load() - before, 0)
            << "heap allocations in a minute of battle";
    }
    EXPECT_EQ(engine.scene(), scene);
    EXPECT_NEAR(engine.time().gameClock() - clockBefore, kFrames / 60.0, 0.5)
        << "the battle ran all along (a frozen one would allocate nothing and prove nothing)";
}

}  // namespace
}  // namespace iron
