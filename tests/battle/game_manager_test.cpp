// The battle manager: set-up per environment, coins, kills, the end entered once, pop-ups, coin
// pick-up.
#include "battle/game_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "battle_fixture.h"
#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "platform/visual/sky.h"

namespace iron {
namespace {

using test::BattleHarness;
using test::BattleOptions;

// Follows a battle from its set-up to its end through the manager. Options stored before the
// harness is built decide the vehicle, pose and level as soon as it exists; the first step then
// brings level content, scenery, coins, music and the timer. Later tests report kills, coins and
// damage by calling the manager and read the effect from the texts, the pop-ups and the scene. The
// store, the mixer, the random source and the player's health are shared by the whole process, so
// each test sets the values it depends on.
PrefsStore& prefs() {
    return PrefsStore::shared();
}

struct EnvironmentCase {
    int mode;
    const char* poses;    // "desert", "industrial" or "scene"
    const char* content;  // "desert", "industrial" or "none"
    // One flag for each environment object, in the order desert, industrial, snow.
    std::vector<bool> environments;
    bool snow;
    int sky;  // 0, 1, or -1 for untouched
};

class Environment : public testing::TestWithParam<EnvironmentCase> {};

// Two moments are checked. The vehicle, its pose and levelNo must be right before any frame has
// run; content, scenery and sky only after the first step.
TEST_P(Environment, PoseContentSceneryAndSkyFollowTheMode) {
    const EnvironmentCase& c = GetParam();
    // LevelNo counts from 1 and Equiped from 0: level 4 uses index 3 of the per-level lists, and
    // vehicle 1 is the second truck.
    BattleHarness run(BattleOptions{.stored = {{"Mode", c.mode}, {"LevelNo", 4}, {"Equiped", 1}}});
    auto& b = run.b;
    SceneObject& truck = *b.trucks[1];
    EXPECT_TRUE(truck.activeSelf());
    EXPECT_FALSE(b.trucks[0]->activeSelf());
    EXPECT_FALSE(b.trucks[2]->activeSelf());
    if (std::string(c.poses) == "desert") {
        EXPECT_EQ(truck.position(), b.poses[3]->position());
        EXPECT_EQ(truck.rotation(), b.poses[3]->rotation());
    } else if (std::string(c.poses) == "industrial") {
        EXPECT_EQ(truck.position(), b.posesIndustrial[3]->position());
        EXPECT_EQ(truck.rotation(), b.posesIndustrial[3]->rotation());
    } else {
        // A mode without poses leaves the truck where the scene put it, at the origin.
        EXPECT_EQ(truck.position(), Vec3::zero());
    }
    EXPECT_EQ(b.manager->AllAudioSourcesTank.get(), truck.findChild("All Audio Sources"));
    EXPECT_EQ(b.manager->levelNo, 3);

    run.h.step();
    for (int i = 0; i < 10; ++i) {
        // Every entry of both lists is looked at, so content left on from another level or
        // environment fails as well.
        EXPECT_EQ(b.desert[size_t(i)]->activeSelf(), i == 3 && std::string(c.content) == "desert")
            << i;
        EXPECT_EQ(b.industrial[size_t(i)]->activeSelf(),
                  i == 3 && std::string(c.content) == "industrial")
            << i;
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(b.environments[i]->activeSelf(), c.environments[i]) << i;
    for (auto* s : b.snow) EXPECT_EQ(s->activeSelf(), c.snow);
    Sky* sky = run.h.scene().findService<Sky>();
    if (c.sky < 0) {
        // An untouched sky may mean that no Sky service exists or that it has no material; either
        // passes.
        EXPECT_TRUE(sky == nullptr || !sky->material());
    } else {
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->material().get(), (c.sky == 0 ? b.desertSky : b.otherSky).get());
    }
}

// Snow is a mixture: mode 3 takes its poses and level content from the desert, has its own
// environment and snow objects, and shares the second sky with the industrial zone.
INSTANTIATE_TEST_SUITE_P(
    Modes, Environment,
    testing::Values(EnvironmentCase{1, "desert", "desert", {true, false, false}, false, 0},
                    EnvironmentCase{2, "industrial", "industrial", {false, true, false}, false, 1},
                    EnvironmentCase{3, "desert", "desert", {false, false, true}, true, 1},
                    // Anything else switches nothing: the scene's own state stays.
                    EnvironmentCase{7, "scene", "none", {true, true, true}, true, -1},
                    EnvironmentCase{0, "scene", "none", {true, true, true}, true, -1}),
    [](const testing::TestParamInfo<EnvironmentCase>& i) {
        return "Mode" + std::to_string(i.param.mode);
    });

TEST(GameManager, FirstFrameStartsTheBattle) {
    BattleHarness run(BattleOptions{.kills = {5}, .times = {90}});
    auto& b = run.b;
    // Both values are set wrong on purpose, so that the checks after the step prove the first
    // frame resets them.
    run.h.time().setTimeScale(0.5f);
    GameManager::FromGamePlay = true;
    run.h.step();
    EXPECT_EQ(run.h.time().timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::FromGamePlay);
    EXPECT_EQ(b.manager->TotalKills, 5);
    EXPECT_EQ(b.kills->text, "0 / 5");
    EXPECT_TRUE(b.timer->isTime);
    EXPECT_EQ(PlayerHealthController::PlayerHealth, 300.0f);
    // The size is asserted before the first entry is read. The music is the first of the two
    // sources.
    ASSERT_EQ(b.manager->thisSources.size(), 2u);
    EXPECT_EQ(b.manager->thisSources[0].get(), b.music);
    EXPECT_TRUE(b.music->isPlaying());
    // The opening objective types out, one character a frame.
    EXPECT_TRUE(b.objective->ObjPanel->activeSelf());
    run.dismissObjective();
    EXPECT_EQ(b.objective->ObjText->text, GameManager::kOpeningObjective);
}

TEST(GameManager, NoBattleMusicWhenMusicIsOff) {
    BattleHarness run(BattleOptions{.stored = {{"Music", 0}}});
    run.h.step();
    EXPECT_FALSE(run.b.music->isPlaying());
}

// Builds 300 battles with different seeds and collects the coin counts. From 30 to 43 there are 14
// different counts, and the set must hold them all, so both a missing bound and an extra one are
// noticed.
TEST(GameManager, CoinsNumberThirtyToFortyThreeInChildOrder) {
    std::set<size_t> seen;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        BattleHarness run;
        // Seeded after the battle is built and right before its first frame, so the frame that
        // places the coins starts from a known random state.
        Random::shared().seed(seed);
        run.h.step();
        auto coins = run.b.coins(run.h.scene());
        ASSERT_GE(coins.size(), 30u);
        ASSERT_LE(coins.size(), 43u);
        seen.insert(coins.size());
        for (size_t i = 0; i < coins.size(); ++i) {
            // Coin i must lie on spawn point i, so the points are used from the first on without
            // gaps or repeats.
            ASSERT_EQ(coins[i]->position(), run.b.coinPoints->child(i)->position()) << i;
            ASSERT_TRUE(coins[i]->hasTag("Coin"));
            ASSERT_EQ(coins[i]->parent(), nullptr);
        }
    }
    EXPECT_EQ(seen.size(), 14u) << "every count from 30 to 43 is drawn, and no other";
}

TEST(GameManager, FewerSpawnPointsThanCoinsPlacesOneCoinAPoint) {
    // Twelve points are below even the smallest draw of 30, so the shortage occurs whatever number
    // comes up.
    BattleHarness run(BattleOptions{.coinPoints = 12});
    run.h.step();
    EXPECT_EQ(run.b.coins(run.h.scene()).size(), 12u);
    EXPECT_TRUE(run.h.log().contains("CoinsPositions has 12 spawn points"));
}

TEST(GameManager, KillsCountAndTheSaveZoneIsCalledOnce) {
    BattleHarness run(BattleOptions{.kills = {5}});
    auto& b = run.b;
    run.h.step();
    run.dismissObjective();
    // Four of five kills leave the call unscheduled. The fifth schedules WaitObj, and a sixth
    // still raises the shown count past the target.
    for (int i = 0; i < 4; ++i) b.manager->KillsIncrement();
    EXPECT_EQ(b.kills->text, "4 / 5");
    EXPECT_FALSE(b.manager->isCallPending("WaitObj"));
    b.manager->KillsIncrement();
    EXPECT_EQ(b.kills->text, "5 / 5");
    EXPECT_TRUE(b.manager->isCallPending("WaitObj"));
    b.manager->KillsIncrement();
    EXPECT_EQ(b.kills->text, "6 / 5");
    // 2.5 s of scaled time later the zone of level 1 of the desert comes on.
    run.h.stepSeconds(2.4);
    EXPECT_FALSE(b.endPoints[0]->activeSelf());
    run.h.stepSeconds(0.2);
    EXPECT_TRUE(b.endPoints[0]->activeSelf());
    EXPECT_FALSE(b.manager->isCallPending("WaitObj"));
    // The other desert zones and the whole industrial list must stay off, since a wrong index
    // would open a zone in another level.
    for (size_t i = 1; i < b.endPoints.size(); ++i) EXPECT_FALSE(b.endPoints[i]->activeSelf());
    for (auto* e : b.endPointsIndustrial) EXPECT_FALSE(e->activeSelf());
    // The call to the zone types out in the objective panel.
    run.dismissObjective();
    EXPECT_EQ(b.objective->ObjText->text, GameManager::kSaveZoneObjective);
}

struct ZoneCase {
    int mode;
    const char* list;  // "desert", "industrial", "none"
};

class SaveZone : public testing::TestWithParam<ZoneCase> {};

// The battle sets itself up as level 6, and both keys are changed afterwards. The new mode must
// count and the new level must not, so index 5 of the chosen list comes on, never index 1. WaitObj
// is called directly to skip the kills and the delay.
TEST_P(SaveZone, TheListFollowsTheModeReadWhenCalledTheZoneTheLevelSetUp) {
    BattleHarness run(BattleOptions{.stored = {{"LevelNo", 6}}});
    run.h.step();
    prefs().write("Mode", GetParam().mode);
    prefs().write("LevelNo", 2);  // the battle keeps the level it set up
    run.b.manager->WaitObj();
    const std::string list = GetParam().list;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(run.b.endPoints[i]->activeSelf(), list == "desert" && i == 5);
        EXPECT_EQ(run.b.endPointsIndustrial[i]->activeSelf(), list == "industrial" && i == 5);
    }
}

// Snow shares the desert's zones. Mode 4 matches no list, and the call then leaves every zone off.
INSTANTIATE_TEST_SUITE_P(Modes, SaveZone,
                         testing::Values(ZoneCase{1, "desert"}, ZoneCase{2, "industrial"},
                                         ZoneCase{3, "desert"}, ZoneCase{4, "none"}),
                         [](const testing::TestParamInfo<ZoneCase>& i) {
                             return "Mode" + std::to_string(i.param.mode);
                         });

TEST(GameManager, AWinAndALossInOneFrameEndInAWin) {
    BattleHarness run;
    auto& b = run.b;
    run.h.step();
    run.dismissObjective();
    // All three end conditions hold before one step. The win must be taken first, and IsEntered
    // then keeps the losses from being handled.
    b.manager->isGameComplete = true;
    b.timer->time = 0;
    PlayerHealthController::PlayerHealth = -5;
    run.h.step();
    EXPECT_TRUE(b.manager->IsEntered);
    EXPECT_TRUE(b.completePanel->activeSelf());
    EXPECT_FALSE(b.timeUpPanel->activeSelf());
    EXPECT_FALSE(b.overPanel->activeSelf());
    // No coins were collected, so 100 is the win's bonus alone. A second payout would raise it,
    // which the three further steps check for.
    EXPECT_EQ(prefs().read("TotalCoins", 0), 100) << "paid once, as a win";
    // Nothing ends twice.
    run.h.step(3);
    EXPECT_EQ(prefs().read("TotalCoins", 0), 100);
}

// Each loss has its own block, so the first harness is destroyed before the second battle is
// built.
TEST(GameManager, TheBattleIsLostWhenTimeOrHealthRunsOut) {
    {
        BattleHarness run;
        run.h.step();
        run.dismissObjective();
        PlayerHealthController::PlayerHealth = 0;
        run.h.step();
        EXPECT_TRUE(run.b.overPanel->activeSelf());
        EXPECT_EQ(run.h.time().timeScale(), 0.0f);
    }
    {
        BattleHarness run(BattleOptions{.times = {3}});
        run.h.step();
        run.dismissObjective();
        // Steps by the time left on the timer, not by the configured 3 s, because the opening
        // frames may have used some of it. The battle must still run 0.05 s before zero and be
        // over 0.05 s after it.
        run.h.stepSeconds(run.b.timer->time - 0.05);
        EXPECT_FALSE(run.b.manager->IsEntered);
        run.h.stepSeconds(0.1);
        EXPECT_TRUE(run.b.manager->IsEntered);
        EXPECT_TRUE(run.b.timeUpPanel->activeSelf());
    }
}

TEST(GameManager, ElapsedTimeStandsStillWhileFrozen) {
    // With frames of 0.25 s, four of them add exactly 1 s. The 20 frames after the pause would add
    // 5 s if frozen time counted.
    BattleHarness run(BattleOptions{}, 0.25f);
    run.h.step();  // first frame: the objective starts typing with the game running
    const float typed = run.b.manager->gamePlayTime;
    run.dismissObjective();  // the frames the message waits for OK count nothing
    const float atOk = run.b.manager->gamePlayTime;
    run.h.step(4);
    EXPECT_FLOAT_EQ(run.b.manager->gamePlayTime, atOk + 1.0f);
    run.b.manager->BtnAction("pause");
    run.h.step(20);
    EXPECT_FLOAT_EQ(run.b.manager->gamePlayTime, atOk + 1.0f);
    EXPECT_GE(atOk, typed);
}

struct PopUpCase {
    int damage;
    const char* text;
};

class PopUp : public testing::TestWithParam<PopUpCase> {};

// Frames of 0.1 s put the checks on either side of the two seconds: after 19 frames, 1.9 s, the
// text is still there, and after 21, 2.1 s, it is gone.
TEST_P(PopUp, RedDamageOrDestroyedForTwoSeconds) {
    BattleHarness run(BattleOptions{}, 0.1f);
    run.h.step();
    run.dismissObjective();
    run.b.manager->EnemyDamagePopUp(GetParam().damage);
    auto shown = run.b.popUps(run.h.scene());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, GetParam().text);
    EXPECT_EQ(shown[0]->color, Color(1, 0, 0, 1));
    run.h.step(19);
    EXPECT_EQ(run.b.popUps(run.h.scene()).size(), 1u);
    run.h.step(2);
    EXPECT_EQ(run.b.popUps(run.h.scene()).size(), 0u);
}

// Damage comes in as a negative number and is shown with its sign. Zero is the special value for a
// destroyed enemy.
INSTANTIATE_TEST_SUITE_P(Damage, PopUp,
                         testing::Values(PopUpCase{0, "Destroyed"}, PopUpCase{-40, "-40"},
                                         PopUpCase{-25, "-25"}));

// TakeCoin takes the collector first and the coin second. It refuses when the first is an enemy or
// the second is no coin, and a refusal must leave the coin in place. Each accepted coin is
// switched off, counted and announced with its own pop-up.
TEST(GameManager, TheTankTakesCoinsAndEnemiesDoNot) {
    BattleHarness run;
    auto& b = run.b;
    run.h.step();
    auto coins = b.coins(run.h.scene());
    ASSERT_GE(coins.size(), 2u);
    SceneObject& enemy = run.h.make("EnemyTank");
    enemy.setTag("Enemy");
    EXPECT_FALSE(b.manager->TakeCoin(enemy, *coins[0]));
    EXPECT_TRUE(coins[0]->activeSelf());
    EXPECT_FALSE(b.manager->TakeCoin(*b.trucks[0], *b.endPoints[0])) << "not a coin";
    EXPECT_TRUE(b.manager->TakeCoin(*b.trucks[0], *coins[0]));
    EXPECT_TRUE(b.manager->TakeCoin(*b.trucks[0], *coins[1]));
    EXPECT_FALSE(coins[0]->activeSelf());
    EXPECT_EQ(b.manager->CoinsCollected, 2);
    auto shown = b.popUps(run.h.scene());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->text, "+100");
    EXPECT_EQ(shown[1]->color, Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
}

struct CoinSoundCase {
    int sound;
    size_t heard;
};

class CoinPickUp : public testing::TestWithParam<CoinSoundCase> {};

// One coin is taken through TakeCoin and one through CountCoin; both must raise the counter and
// make the sound. The counter moves with the sound off too.
TEST_P(CoinPickUp, CountsOnTheBattleScreenAndIsHeardOncePerCoinWithSoundOn) {
    BattleHarness run(BattleOptions{.stored = {{"Sound", GetParam().sound}}});
    Mixer::shared().reset();
    NullAudioOutput out;
    out.start(Mixer::shared(), nullptr);
    Text& counter = run.h.make("CoinsText").add<Text>();
    // The text and the clip are attached before the first step, since that frame already writes
    // the "0".
    run.b.manager->CoinsText = &counter;
    run.b.manager->CoinPickUpClip =
        Media<AudioClip>(AudioClip::fromFloats("coin", 44100, 1, std::vector<float>(441, 0.25f)));
    run.h.step();
    EXPECT_EQ(counter.text, "0");
    auto coins = run.b.coins(run.h.scene());
    ASSERT_GE(coins.size(), 2u);
    run.b.manager->TakeCoin(*run.b.trucks[0], *coins[0]);
    run.b.manager->CountCoin(*coins[1]);  // the robot's way
    EXPECT_EQ(counter.text, "2");
    out.pull(735);
    auto heard = out.playedClip("coin");
    // Both coins are taken within one frame and still give two records, so the second sound does
    // not replace the first.
    EXPECT_EQ(heard.size(), GetParam().heard);
    for (const PlayedSound& p : heard) {
        EXPECT_TRUE(p.oneShot);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, CoinPickUp,
                         testing::Values(CoinSoundCase{1, 2}, CoinSoundCase{0, 0},
                                         CoinSoundCase{2, 0}));

// There are ten levels and three vehicles, so level 11 and vehicle 3 are each the first value out
// of range. Both fall back to index 0, and the log names the key and the refused value.
TEST(GameManager, StoredIndicesPastTheArraysFallBackToTheDefaults) {
    BattleHarness run(BattleOptions{.stored = {{"LevelNo", 11}, {"Equiped", 3}}});
    EXPECT_EQ(run.b.manager->levelNo, 0);
    EXPECT_TRUE(run.b.trucks[0]->activeSelf());
    EXPECT_EQ(run.b.trucks[0]->position(), run.b.poses[0]->position());
    EXPECT_TRUE(run.h.log().contains("\"LevelNo\" 11"));
    EXPECT_TRUE(run.h.log().contains("\"Equiped\" 3"));
    run.h.step();
    EXPECT_TRUE(run.b.desert[0]->activeSelf());
}

}  // namespace
}  // namespace iron
