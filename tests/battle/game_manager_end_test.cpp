// The end of a battle: payouts and reward texts, the rate prompt, unlocking, the panels' buttons,
// the fire fill.
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "battle_fixture.h"
#include "platform/audio/mixer.h"
#include "platform/audio/null_audio_output.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

using test::BattleHarness;
using test::BattleOptions;

// Plays small battles up to their last frame and checks what is stored, shown, heard and
// advertised there. A test stores preferences through the options, builds the harness, runs the
// opening frame and dismisses the objective; then it either forces an end condition or presses a
// button through BtnAction. Results are read back from the shared preference store, which the
// manager under test also writes, and from the panels, the time scale and the ad counters. The
// sound tests attach a null output to the shared mixer and look at the clips it recorded.
PrefsStore& prefs() {
    return PrefsStore::shared();
}
// Passed as the default to read, so a key that was never written gives -999 and can't be mistaken
// for a stored 0 or 1.
constexpr int32_t kAbsent = -999;

// Both sets the clock and the health to zero before the same frame, which shows which loss takes
// precedence.
enum class End { Win, TimeUp, HealthOut, Both };

/// Runs a battle to the frame in which it ends.
void endBattle(BattleHarness& run, End end, int kills, int coins) {
    // The opening has to be over before the end is forced: the first frame sets the battle up, and
    // the objective then holds the game until it is dismissed. Ads are cleared last, so the
    // counters hold only what the end itself shows.
    run.h.step();
    run.dismissObjective();
    run.clearAds();
    run.b.manager->Kills = kills;
    run.b.manager->CoinsCollected = coins;
    // The conditions are only set here. The manager finds them in the single step below, so a case
    // with two of them presents both in one frame.
    if (end == End::Win) run.b.manager->isGameComplete = true;
    if (end == End::TimeUp || end == End::Both) run.b.timer->time = 0;
    if (end == End::HealthOut || end == End::Both) PlayerHealthController::PlayerHealth = 0;
    run.h.step();
}

// cashAdded and coinsAdded are what the battle pays on top of the stored wallets, and also the
// exact numbers the reward texts show.
struct PayoutCase {
    const char* name;
    End end;
    int kills, coins;
    int cashAdded, coinsAdded;
    const char* panel;  // the end panel switched on
};

class Payout : public testing::TestWithParam<PayoutCase> {};

// The wallets start at 1000 and 50 so that a payout that replaced the stored amount instead of
// adding to it would fail. For four kills and seven coins in a win, cash ends at 1000 + 800 = 1800
// and coins at 50 + 800 = 850.
TEST_P(Payout, WalletsRewardTextsAndPanel) {
    const PayoutCase& c = GetParam();
    BattleHarness run(BattleOptions{.stored = {{"TotalCash", 1000}, {"TotalCoins", 50}}});
    endBattle(run, c.end, c.kills, c.coins);
    auto& b = run.b;
    EXPECT_EQ(prefs().read("TotalCash", kAbsent), 1000 + c.cashAdded);
    EXPECT_EQ(prefs().read("TotalCoins", kAbsent), 50 + c.coinsAdded);
    EXPECT_EQ(b.cashReward->text, std::to_string(c.cashAdded));
    EXPECT_EQ(b.coinsReward->text, std::to_string(c.coinsAdded));
    EXPECT_TRUE(b.rewardBlock->activeSelf());
    const std::string panel = c.panel;
    // The three panels are compared with one name, so the check also fails when a second end panel
    // comes on beside the right one.
    EXPECT_EQ(b.completePanel->activeSelf(), panel == "complete");
    EXPECT_EQ(b.timeUpPanel->activeSelf(), panel == "timeUp");
    EXPECT_EQ(b.overPanel->activeSelf(), panel == "over");
    EXPECT_EQ(run.h.time().timeScale(), 0.0f);
    // A win shows one video ad and no interstitial; each kind of loss shows one interstitial and
    // no video.
    EXPECT_EQ(run.videoAds(), c.end == End::Win ? 1 : 0);
    EXPECT_EQ(run.interstitials(), c.end == End::Win ? 0 : 1);
    // The vehicle falls silent; the end jingle replaces the battle music on source 0.
    EXPECT_FALSE(b.manager->AllAudioSourcesTank->activeSelf());
    // Compares the clip objects themselves, so another clip with equal content would not pass.
    EXPECT_EQ(b.music->clip.get(), b.manager->LevelEndClip.get());
    EXPECT_TRUE(b.music->isPlaying());
}

// A kill pays 200 cash and a collected coin 100 coins, whatever the end; a win adds 100 coins.
// Seven coins in a win give 700 + 100 = 800, while three coins at time-up give 300. When time and
// health run out together, the time-up panel wins.
INSTANTIATE_TEST_SUITE_P(
    Ends, Payout,
    testing::Values(PayoutCase{"Win", End::Win, 4, 7, 800, 800, "complete"},
                    PayoutCase{"WinEmptyHanded", End::Win, 0, 0, 0, 100, "complete"},
                    PayoutCase{"TimeUp", End::TimeUp, 2, 3, 400, 300, "timeUp"},
                    PayoutCase{"HealthOut", End::HealthOut, 0, 0, 0, 0, "over"},
                    PayoutCase{"HealthOutWithKills", End::HealthOut, 5, 2, 1000, 200, "over"},
                    PayoutCase{"TimeAndHealthOut", End::Both, 1, 1, 200, 100, "timeUp"}),
    [](const testing::TestParamInfo<PayoutCase>& i) { return i.param.name; });

// With nothing stored, coins come to 5 × 100 + 100 = 600, just what the battle pays. Cash comes to
// 800, which is 200 more than three kills at 200 each, so a first run does not start from an empty
// cash wallet.
TEST(Payout, FirstRunWinOfTheFirstDesertLevel) {
    BattleHarness run;
    endBattle(run, End::Win, 3, 5);
    EXPECT_EQ(prefs().read("TotalCash", kAbsent), 800);
    EXPECT_EQ(prefs().read("TotalCoins", kAbsent), 600);
    EXPECT_EQ(prefs().read("LevelCompleted1", kAbsent), 2);
}

// The three last fields are the values expected under LevelCompleted1 to LevelCompleted3, one key
// for each environment, numbered like the mode.
struct UnlockCase {
    const char* name;
    int mode, level;
    std::vector<std::pair<std::string, int32_t>> stored;
    End end;
    int32_t lc1, lc2, lc3;  // kAbsent: never written
};

class Unlock : public testing::TestWithParam<UnlockCase> {};

// All three keys are read in every case, so a win that wrote to the wrong environment's key shows
// up as a value where kAbsent was expected.
TEST_P(Unlock, OnlyAWinAtTheFrontierUnlocksAndOnlyInItsEnvironment) {
    const UnlockCase& c = GetParam();
    BattleOptions o;
    o.stored = c.stored;
    // Mode and level are added to the case's own entries, which leaves the stored list free to
    // hold only the progress the case is about.
    o.stored.push_back({"Mode", c.mode});
    o.stored.push_back({"LevelNo", c.level});
    BattleHarness run(o);
    endBattle(run, c.end, 1, 1);
    EXPECT_EQ(prefs().read("LevelCompleted1", kAbsent), c.lc1);
    EXPECT_EQ(prefs().read("LevelCompleted2", kAbsent), c.lc2);
    EXPECT_EQ(prefs().read("LevelCompleted3", kAbsent), c.lc3);
}

// The stored number is the highest level open. Winning that level raises it by one: 3 stored and
// level 3 won gives 4. Winning level 1 with 3 stored leaves 3, so replaying an early level never
// lowers progress. A missing key counts as level 1, which is why a first win writes 2.
INSTANTIATE_TEST_SUITE_P(
    Progress, Unlock,
    testing::Values(
        UnlockCase{"FirstWin", 1, 1, {}, End::Win, 2, kAbsent, kAbsent},
        UnlockCase{
            "BelowTheFrontier", 1, 1, {{"LevelCompleted1", 3}}, End::Win, 3, kAbsent, kAbsent},
        UnlockCase{"AtTheFrontier", 1, 3, {{"LevelCompleted1", 3}}, End::Win, 4, kAbsent, kAbsent},
        UnlockCase{"Industrial", 2, 2, {{"LevelCompleted2", 2}}, End::Win, kAbsent, 3, kAbsent},
        UnlockCase{"Snow", 3, 1, {}, End::Win, kAbsent, kAbsent, 2},
        UnlockCase{"LossUnlocksNothing", 1, 1, {}, End::TimeUp, kAbsent, kAbsent, kAbsent},
        // A stored level past the arrays was played as level 1, and counts as it.
        UnlockCase{"LevelPastTheArrays", 1, 40, {}, End::Win, 2, kAbsent, kAbsent}),
    [](const testing::TestParamInfo<UnlockCase>& i) { return i.param.name; });

// level is the stored number, counted from 1. With rated at 1 the prompt stays away even after a
// win on one of its levels.
struct RateCase {
    int level;
    int rated;
    End end;
    bool shown;
};

class RatePrompt : public testing::TestWithParam<RateCase> {};

TEST_P(RatePrompt, AfterWinningTheThirdSixthAndEighthLevelUntilRated) {
    const RateCase& c = GetParam();
    BattleHarness run(
        BattleOptions{.stored = {{"LevelNo", c.level}, {"Rated", c.rated}, {"Mode", 2}}});
    endBattle(run, c.end, 0, 0);
    EXPECT_EQ(run.b.ratePanel->activeSelf(), c.shown);
}

// The cases take the three prompting levels, their neighbours, a prompting level that is already
// rated, and prompting levels that were lost. Level 9 shows that the prompt does not come back
// after the eighth.
INSTANTIATE_TEST_SUITE_P(
    Levels, RatePrompt,
    testing::Values(RateCase{3, 0, End::Win, true}, RateCase{6, 0, End::Win, true},
                    RateCase{8, 0, End::Win, true}, RateCase{1, 0, End::Win, false},
                    RateCase{2, 0, End::Win, false}, RateCase{4, 0, End::Win, false},
                    RateCase{7, 0, End::Win, false}, RateCase{9, 0, End::Win, false},
                    RateCase{3, 1, End::Win, false}, RateCase{6, 0, End::TimeUp, false},
                    RateCase{8, 0, End::HealthOut, false}));

struct ElapsedCase {
    float seconds;
    const char* text;
};

class ElapsedTime : public testing::TestWithParam<ElapsedCase> {};

// ShowReward is called directly and no frame runs after gamePlayTime is set, so the text comes
// from exactly the given seconds. The arguments are zero because only the time text is checked.
TEST_P(ElapsedTime, MinutesUnpaddedSecondsTwoDigits) {
    BattleHarness run;
    run.b.manager->gamePlayTime = GetParam().seconds;
    run.b.manager->ShowReward(0, 0);
    EXPECT_EQ(run.b.timeReward->text, GetParam().text);
}

// Fractions are cut off, not rounded: 59.5 s stays "0:59" and 10.99 s stays "0:10". 75.4 s splits
// into one minute and 15 seconds, and 61 s shows why the seconds need their leading zero.
INSTANTIATE_TEST_SUITE_P(Times, ElapsedTime,
                         testing::Values(ElapsedCase{3.7f, "0:03"}, ElapsedCase{75.4f, "1:15"},
                                         ElapsedCase{600.0f, "10:00"}, ElapsedCase{10.0f, "0:10"},
                                         ElapsedCase{10.99f, "0:10"}, ElapsedCase{59.5f, "0:59"},
                                         ElapsedCase{61.0f, "1:01"}, ElapsedCase{0.0f, "0:00"}));

// ---- the panels' buttons

struct ButtonCase {
    // Passed to BtnAction as it stands, including the empty string, and also used to build the
    // test's name.
    const char* name;
    bool timeUpShown;
    float scaleAfter;   // the time scale starts at 0.5
    const char* loads;  // the scene asked for, or ""
    // The value expected in GameManager::FromGamePlay after the press. Only "next" without the
    // time-up panel sets it.
    bool fromGamePlay;
    int pausePanel;    // 1 on, 0 off, -1 as it was
    int vehicleSound;  // 1 on, 0 off, -1 as it was
    bool click;
    const char* ad;  // "video", "interstitial" or ""
};

class Buttons : public testing::TestWithParam<ButtonCase> {};

// Presses one button in a battle that is already running and compares every effect a press can
// have, including those that must not happen. A name that does nothing in its case has to leave
// the time scale, panel, sound, ads and scene as they were.
TEST_P(Buttons, EachNameDoesItsPartDependingOnTheTimeUpPanel) {
    const ButtonCase& c = GetParam();
    BattleHarness run;
    // Empty builders are enough: a load gives a scene of the right name with no battle in it,
    // which the last checks rely on.
    run.h.engine().scenes().registerBuilder("MainMenuNew", [](Scene&) {});
    run.h.engine().scenes().registerBuilder("GamePlay", [](Scene&) {});
    Mixer::shared().reset();
    NullAudioOutput out;
    out.start(Mixer::shared(), nullptr);
    run.h.step();
    run.dismissObjective();
    auto& b = run.b;
    b.timeUpPanel->setActive(c.timeUpShown);
    b.pausePanel->setActive(true);
    b.manager->AllAudioSourcesTank->setActive(false);
    // Resume and pause start from the opposite of what they should produce, or the check would
    // pass without any change. Resume begins with the panel on and the sound off, pause with the
    // panel off and the sound on.
    if (std::string(c.name) == "resume" || std::string(c.name) == "pause") {
        b.pausePanel->setActive(std::string(c.name) == "resume");
        b.manager->AllAudioSourcesTank->setActive(std::string(c.name) == "pause");
    }
    // Taken after the set-up and before the press, as the reference for cases marked -1.
    const bool pauseBefore = b.pausePanel->activeSelf();
    const bool soundBefore = b.manager->AllAudioSourcesTank->activeSelf();
    // 0.5 is neither the running scale of 1 nor the frozen 0, so a button that writes the scale
    // can be told from one that leaves it alone.
    run.h.time().setTimeScale(0.5f);
    // The opening frames may have left sounds and ads behind. Both records are emptied so that the
    // counts below belong to the press.
    out.clearRecord();
    run.clearAds();

    b.manager->BtnAction(c.name);
    EXPECT_EQ(run.videoAds(), std::string(c.ad) == "video" ? 1 : 0);
    EXPECT_EQ(run.interstitials(), std::string(c.ad) == "interstitial" ? 1 : 0);
    // Draws a short stretch of audio from the mixer so that a click started by the press can
    // appear in the record. At 44.1 kHz, 735 samples last one sixtieth of a second.
    out.pull(735);

    // The panel and sound checks come before the next step because that step may replace the scene
    // that holds these objects.
    EXPECT_EQ(run.h.time().timeScale(), c.scaleAfter);
    EXPECT_EQ(GameManager::FromGamePlay, c.fromGamePlay);
    EXPECT_EQ(b.pausePanel->activeSelf(), c.pausePanel < 0 ? pauseBefore : c.pausePanel == 1);
    EXPECT_EQ(b.manager->AllAudioSourcesTank->activeSelf(),
              c.vehicleSound < 0 ? soundBefore : c.vehicleSound == 1);
    EXPECT_EQ(out.playedClip("click").size(), c.click ? 1u : 0u);
    run.h.step();
    // The name alone can't tell a restart from no change, since the battle's own scene is also
    // called "GamePlay". The checks that follow settle it: either the manager still sits in the
    // current scene, or no manager is left.
    EXPECT_EQ(run.h.scene().name(), std::string(*c.loads ? c.loads : "GamePlay"));
    if (!*c.loads) {
        EXPECT_EQ(&run.h.scene(), b.manager->scene()) << "no scene change";
    } else {
        EXPECT_FALSE(GameManager::instance) << "the battle's scene is gone";
    }
}

// With the time-up panel on, resume and pause do nothing, not even click, while home and restart
// work as before and next loses its FromGamePlay mark. Names are matched by case: "Home" has no
// effect where "home" loads the menu. "now" and "later" leave everything compared here unchanged.
INSTANTIATE_TEST_SUITE_P(
    Names, Buttons,
    testing::Values(ButtonCase{"home", false, 1, "MainMenuNew", false, -1, -1, true, "video"},
                    ButtonCase{"home", true, 1, "MainMenuNew", false, -1, -1, true, "video"},
                    ButtonCase{"restart", false, 1, "GamePlay", false, -1, -1, true, ""},
                    ButtonCase{"restart", true, 1, "GamePlay", false, -1, -1, true, ""},
                    ButtonCase{"next", false, 1, "MainMenuNew", true, -1, -1, true, ""},
                    ButtonCase{"next", true, 1, "MainMenuNew", false, -1, -1, true, ""},
                    ButtonCase{"resume", false, 1, "", false, 0, 1, true, ""},
                    ButtonCase{"resume", true, 0.5f, "", false, -1, -1, false, ""},
                    ButtonCase{"pause", false, 0, "", false, 1, 0, true, "interstitial"},
                    ButtonCase{"pause", true, 0.5f, "", false, -1, -1, false, ""},
                    ButtonCase{"now", true, 0.5f, "", false, -1, -1, false, ""},
                    ButtonCase{"later", true, 0.5f, "", false, -1, -1, false, ""},
                    ButtonCase{"Home", false, 0.5f, "", false, -1, -1, false, ""},
                    ButtonCase{"", false, 0.5f, "", false, -1, -1, false, ""}),
    [](const testing::TestParamInfo<ButtonCase>& i) {
        // A test name may not be empty and may not occur twice in a suite, hence the word for the
        // empty string and the suffix for names used with both panel states.
        std::string n = *i.param.name ? i.param.name : "empty";
        return n + (i.param.timeUpShown ? "_TimeUp" : "");
    });

// "later" hides the panel but writes nothing, so the prompt stays due; "now" stores Rated as 1 and
// opens the link once. The check for no opened link before "now" also proves that "later" opened
// none.
TEST(Buttons, NowRatesAndLaterAsksAgainNextTime) {
    BattleHarness run;
    run.h.step();
    run.dismissObjective();
    run.b.ratePanel->setActive(true);
    run.b.manager->BtnAction("later");
    EXPECT_FALSE(run.b.ratePanel->activeSelf());
    EXPECT_EQ(prefs().read("Rated", kAbsent), kAbsent);
    run.b.ratePanel->setActive(true);
    // The cast is unchecked. It holds only as long as the harness runs its engine on a
    // HeadlessPlatform.
    auto& platform = static_cast<HeadlessPlatform&>(run.h.engine().platform());
    EXPECT_TRUE(platform.openedUrls().empty());
    run.b.manager->BtnAction("now");
    EXPECT_FALSE(run.b.ratePanel->activeSelf());
    EXPECT_EQ(prefs().read("Rated", kAbsent), 1);
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{test::kRateUsLink});
}

TEST(Buttons, RestartBuildsAFreshBattleFromTheStore) {
    BattleHarness run(BattleOptions{.stored = {{"Mode", 2}, {"LevelNo", 2}}});
    // This builder makes a real battle, unlike the empty one in the button table, so the new
    // manager can be examined after the load.
    run.h.engine().scenes().registerBuilder("GamePlay", [](Scene& s) { test::buildBattle(s); });
    run.h.step();
    run.dismissObjective();
    run.b.manager->Kills = 2;
    PlayerHealthController::PlayerHealth = 0;
    run.h.step();
    ASSERT_TRUE(run.b.overPanel->activeSelf());
    run.b.manager->BtnAction("restart");
    run.h.step();
    GameManager* fresh = GameManager::instance.get();
    ASSERT_NE(fresh, nullptr);
    // The old manager's pointer is only compared, never followed, because its scene has been
    // replaced.
    EXPECT_NE(fresh, run.b.manager);
    EXPECT_EQ(fresh->Kills, 0);
    // LevelNo 2 is stored and levelNo counts from zero, so the fresh battle plays index 1 again.
    EXPECT_EQ(fresh->levelNo, 1);
    EXPECT_EQ(PlayerHealthController::PlayerHealth, 300.0f) << "the player's health again";
    // The lost battle paid two kills, 400, on top of the 200 a store without cash starts from. The
    // restart leaves that in place.
    EXPECT_EQ(prefs().read("TotalCash", kAbsent), 600) << "restarting takes nothing back";
}

struct ClickCase {
    int sound;
    bool plays;
};

class Click : public testing::TestWithParam<ClickCase> {};

// The setting is compared with 1 rather than tested for non-zero, so a stored 2 is as silent as 0.
TEST_P(Click, OnlyWhenSoundIsExactlyOne) {
    BattleHarness run(BattleOptions{.stored = {{"Sound", GetParam().sound}}});
    Mixer::shared().reset();
    NullAudioOutput out;
    out.start(Mixer::shared(), nullptr);
    run.h.step();
    run.b.manager->PlayClick();
    out.pull(735);
    auto clicks = out.playedClip("click");
    // An assertion, not an expectation: clicks[0] below must not be read when the list is empty.
    ASSERT_EQ(clicks.size(), GetParam().plays ? 1u : 0u);
    if (GetParam().plays) {
        EXPECT_TRUE(clicks[0].oneShot);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, Click,
                         testing::Values(ClickCase{1, true}, ClickCase{0, false},
                                         ClickCase{2, false}));

// Sound is stored as 0, which silences the click, yet this clip must still be recorded once.
TEST(GameManager, DoneItPlaysWhateverTheSoundSetting) {
    BattleHarness run(BattleOptions{.stored = {{"Sound", 0}}});
    Mixer::shared().reset();
    NullAudioOutput out;
    out.start(Mixer::shared(), nullptr);
    run.h.step();
    run.b.manager->DoneItPlay();
    out.pull(735);
    EXPECT_EQ(out.playedClip("done_it").size(), 1u);
}

// ---- the tank's fire button

TEST(FireButton, FillsInThreeSecondsOfScaledTimeAndFreezesAtZero) {
    // Frames of 0.05 s make the three-second fill exactly 60 frames long, so 30 frames stand at
    // one half.
    BattleHarness run(BattleOptions{}, 0.05f);
    run.h.step();
    run.dismissObjective();
    Image& fill = *run.b.fireFill;
    run.b.manager->FireDisable();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f);
    run.h.step(30);  // 1.5 s
    EXPECT_NEAR(fill.fillAmount(), 0.5f, 1e-4);
    run.h.time().setTimeScale(0);
    run.h.step(100);
    EXPECT_NEAR(fill.fillAmount(), 0.5f, 1e-4);
    run.h.time().setTimeScale(1);
    // 30 + 29 = 59 frames, or 2.95 s, is still short of full. Two more reach 3.05 s, past the end,
    // where the fill must stop at 1 and not run over.
    run.h.step(29);
    EXPECT_LT(fill.fillAmount(), 1.0f);
    run.h.step(2);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
    // A second shot starts again from empty.
    run.b.manager->FireDisable();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f);
    run.h.step(62);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
}

// Calls enableFire without running a frame, so the button has to change within the call itself.
TEST(FireButton, EnableFireMakesTheButtonInteractable) {
    BattleHarness run;
    run.b.fireButton->interactable = false;
    run.b.manager->enableFire();
    EXPECT_TRUE(run.b.fireButton->interactable);
}

}  // namespace
}  // namespace iron
