// A battle's payout at the wallets' limits and on a store that refuses it; one checked level and
// vehicle index for the whole battle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <string>

#include "battle/game_manager.h"
#include "battle_fixture.h"
#include "combat/apply_damage.h"
#include "combat/damage_controller.h"
#include "platform/engine/scene.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

using test::BattleHarness;
using test::BattleOptions;

PrefsStore& prefs() {
    return PrefsStore::shared();
}

// Plays a battle to its payout without fighting. The first step starts the battle and the
// objective is dismissed so that it runs. The results are then written straight into the manager,
// which acts on isGameComplete in the second step. Kills and coins must be set before that step,
// since it works out the rewards.
void win(BattleHarness& run, int kills, int coins) {
    run.h.step();
    run.dismissObjective();
    run.b.manager->Kills = kills;
    run.b.manager->CoinsCollected = coins;
    run.b.manager->isGameComplete = true;
    run.h.step();
}

TEST(PayoutFaults, AWinOnAFullWalletStopsAtTheLimitAndShowsWhatWasAdded) {
    // The cash wallet has room for 300 more and the coin wallet for none. Both end at INT32_MAX
    // instead of wrapping round to a negative number, and the panel shows 300 and 0, the amounts
    // that fitted, not the amounts earned. The level still counts as completed.
    BattleHarness run(
        BattleOptions{.stored = {{"TotalCash", INT32_MAX - 300}, {"TotalCoins", INT32_MAX}}});
    win(run, 4, 7);
    EXPECT_EQ(prefs().read("TotalCash", 0), INT32_MAX);
    EXPECT_EQ(prefs().read("TotalCoins", 0), INT32_MAX);
    EXPECT_EQ(run.b.cashReward->text, "300");
    EXPECT_EQ(run.b.coinsReward->text, "0");
    EXPECT_EQ(prefs().read("LevelCompleted1", 0), 2);
}

/// A store on disk whose write lock another process holds for as long as the test lasts.
struct LockedStore {
    // The order matters: the store is opened and given its 1000 while the file is free, and the
    // lock is taken afterwards. With the lock first, this set-up write would be refused too.
    explicit LockedStore(const std::filesystem::path& dir) : path(dir / "prefs.sqlite3") {
        std::filesystem::create_directories(dir);
        std::string error;
        auto store = PrefsStore::open(path, error);
        EXPECT_TRUE(store) << error;
        PrefsStore::setShared(std::move(store));
        prefs().write("TotalCash", 1000);
        // A second connection to the same file plays the part of the other process. SQLite locks
        // between connections, so one test process is enough.
        sqlite3_open(path.c_str(), &other);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The lock is released before its connection closes. The shared store is then replaced by one
    // in memory before the directory goes, so that later tests do not write to a deleted file.
    ~LockedStore() {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        PrefsStore::setShared(PrefsStore::inMemory());
        std::filesystem::remove_all(path.parent_path());
    }
    std::filesystem::path path;
    sqlite3* other = nullptr;
};

TEST(PayoutFaults, ARefusedPayoutStillEndsTheBattleAndSaysProgressWasNotSaved) {
    SceneObject* note = nullptr;
    // The note starts hidden, so finding it active later proves that the manager switched it on.
    // The pointer is captured by reference because the object is created while the scene is being
    // built.
    BattleHarness run(BattleOptions{.extend = [&](Scene& scene, test::Battle& b) {
        note = &scene.createObject("NotSaved", b.rewardBlock);
        note->setActive(false);
        b.manager->ProgressNotSavedText = &note->add<Text>();
    }});
    // Made after the harness, so the battle is set up on an ordinary store and meets the locked
    // one at the payout. The process id in the name keeps test runs in parallel apart.
    LockedStore store(std::filesystem::temp_directory_path() /
                      ("iron-locked-" + std::to_string(::getpid())));
    win(run, 2, 3);
    EXPECT_TRUE(run.b.completePanel->activeSelf());
    EXPECT_EQ(run.h.time().timeScale(), 0.0f) << "the countdown stops";
    ASSERT_TRUE(note->activeSelf());
    EXPECT_EQ(note->get<Text>()->text, "Progress was not saved");
    EXPECT_EQ(run.b.cashReward->text, "400") << "what the battle earned";
    EXPECT_TRUE(run.h.log().contains("payout was not saved"));
    // The frozen battle waits on its end panel; nothing is retried behind the player's back.
    const float left = run.b.timer->time;
    run.h.step();
    // An unchanged countdown after one more frame shows that the battle really stands still,
    // beyond the time scale reading 0.
    EXPECT_EQ(run.b.timer->time, left);
}

TEST(PayoutFaults, AStoreThatKeepsNothingPaysInMemoryAndSaysProgressWasNotSaved) {
    SceneObject* note = nullptr;
    BattleHarness run(BattleOptions{.extend = [&](Scene& scene, test::Battle& b) {
        note = &scene.createObject("NotSaved", b.rewardBlock);
        note->setActive(false);
        b.manager->ProgressNotSavedText = &note->add<Text>();
    }});
    // A directory where the file should be: the game plays on in memory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("iron-standin-" + std::to_string(::getpid()));
    // SQLite cannot open a directory as a database file, so openOrInMemory() has to fall back to
    // memory.
    std::filesystem::create_directories(dir / "prefs.sqlite3");
    PrefsStore::setShared(PrefsStore::openOrInMemory(dir / "prefs.sqlite3"));
    win(run, 2, 3);
    // Unlike the locked store, this one accepts the payout and TotalCash can be read back. The
    // note appears all the same, because the amount is gone when the process ends.
    EXPECT_EQ(prefs().read("TotalCash", 0), 600);
    EXPECT_EQ(run.b.cashReward->text, "400");
    EXPECT_TRUE(note->activeSelf());
    PrefsStore::setShared(PrefsStore::inMemory());
    std::filesystem::remove_all(dir);
}

TEST(BattleIndices, AStoredVehicleBeyondTheGaragePlacesAndHitsAsVehicleZero) {
    SceneObject* enemy = nullptr;
    SceneObject* shell = nullptr;
    BattleHarness run(BattleOptions{.stored = {{"Equiped", 3}},  // three vehicles: 0 to 2
                                    .extend = [&](Scene& scene, test::Battle&) {
                                        enemy = &scene.createObject("EnemyTank");
                                        enemy->setTag("Enemy");
                                        enemy->add<DamageController>().HitPoints = 100;
                                        shell = &scene.createObject("Shell");
                                        shell->add<ApplyDamage>().damage = 20;
                                    }});
    run.h.step();
    EXPECT_TRUE(run.b.trucks[0]->activeSelf());
    Contact contact;
    contact.otherObject = enemy;
    shell->get<ApplyDamage>()->onContact(contact);
    // The shell's damage is 20, so 100 - 20 × 1 = 80. An index of 3 used unchecked would reach
    // past the three vehicles, both when placing one and when looking up its damage factor.
    EXPECT_FLOAT_EQ(enemy->get<DamageController>()->HitPoints, 80) << "vehicle 0 hits ×1";
}

TEST(BattleIndices, TheSaveZoneIsTheOneOfTheLevelSetUp) {
    // Ten save zones, but only five countdowns: a stored level 7 plays as level 1 everywhere.
    BattleHarness run(
        BattleOptions{.stored = {{"LevelNo", 7}},
                      .extend = [](Scene&, test::Battle& b) { b.manager->GameTime.resize(5); }});
    run.h.step();
    // levelNo counts from 0, so stored level 7 would be index 6. With five countdowns the valid
    // indices are 0 to 4, and the battle falls back to 0. The zone must follow that checked index,
    // hence endPoints[0] on and endPoints[6] off, although a zone 6 exists.
    EXPECT_EQ(run.b.manager->levelNo, 0);
    run.b.manager->WaitObj();
    EXPECT_TRUE(run.b.endPoints[0]->activeSelf());
    EXPECT_FALSE(run.b.endPoints[6]->activeSelf());
}

}  // namespace
}  // namespace iron
