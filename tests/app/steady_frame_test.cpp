// A steady frame of a running battle allocates nothing on the heap: the densest level, left to
// its enemies, counted with the program's own operator new (a binary of its own for that).
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "battle/game_manager.h"
#include "platform/core/random.h"
#include "platform/data/data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "testkit/counting_new.h"

namespace iron {
namespace {

TEST(SteadyFrame, ABattleLeftToItsEnemiesAllocatesNothing) {
    app::registerAllComponents();
    PrefsStore::setShared(PrefsStore::inMemory());
    app::writeBattleChoice(2, 3, 0);
    Random::shared().seed(1);
    Engine engine;
    auto files = installSceneFiles(IRON_SOURCE_DIR "/assets", engine);
    ASSERT_TRUE(engine.loadNow("GamePlay"));
    Scene* scene = engine.scene();
    // Two seconds for everything to land, wake and settle into the battle.
    for (int i = 0; i < 120; ++i) engine.frame();
    ASSERT_EQ(engine.scene(), scene);
    const long before = test::heapAllocations.load();
    for (int i = 0; i < 600; ++i) engine.frame();
    EXPECT_EQ(test::heapAllocations.load() - before, 0) << "heap allocations in 600 steady frames";
    EXPECT_EQ(engine.scene(), scene);
}

}  // namespace
}  // namespace iron
