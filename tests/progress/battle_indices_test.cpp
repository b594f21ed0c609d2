// The battle's level and vehicle index: chosen once, then the same for every array.
#include "progress/battle_indices.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

TEST(BattleIndices, ChosenOnceAndKeptWhateverTheStoreSaysLater) {
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("LevelNo", 3);
    PrefsStore::shared().write("Equiped", 1);
    Scene scene("GamePlay");
    scene.service<BattleIndices>().choose(5, 2);
    PrefsStore::shared().write("LevelNo", 1);
    PrefsStore::shared().write("Equiped", 0);
    EXPECT_EQ(battleLevelIndex(&scene, 5), 2);
    EXPECT_EQ(battleVehicleIndex(&scene, 2), 1);
}

TEST(BattleIndices, AnOutsideValueIsLevelOneAndVehicleZeroForEveryArray) {
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("LevelNo", 4);  // beyond the 3 levels every array covers
    PrefsStore::shared().write("Equiped", 2);  // beyond the 2 vehicles
    Scene scene("GamePlay");
    scene.service<BattleIndices>().choose(3, 2);
    // A longer array (more save zones than levels, the damage multiplier's unbounded range)
    // still gets the battle's choice, not the stored value.
    EXPECT_EQ(battleLevelIndex(&scene, 10), 0);
    EXPECT_EQ(battleVehicleIndex(&scene, size_t(INT32_MAX)), 0);
}

TEST(BattleIndices, WithoutABattleEachArrayChecksTheStoredValue) {
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("Equiped", 2);
    Scene scene("Test");
    EXPECT_EQ(battleVehicleIndex(&scene, 3), 2);
    EXPECT_EQ(battleVehicleIndex(nullptr, 2), 0);
}

TEST(BattleIndices, AShorterArrayThanTheChoiceGetsZeroWithAWarning) {
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("Equiped", 1);
    Scene scene("GamePlay");
    scene.service<BattleIndices>().choose(1, 2);
    LogCapture log;
    EXPECT_EQ(battleVehicleIndex(&scene, 1), 0);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace iron
