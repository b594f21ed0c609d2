// The main menu: first run, the splash, the way back from a battle, toggles, clicks, and
// BtnAction's panels.
#include "menus/main_menu_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/game_manager.h"
#include "menus_fixture.h"
#include "platform/engine/platform.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

using test::MenuHarness;
using test::MenuOptions;

// The static_cast is not checked at run time: it relies on the harness running its engine on a
// HeadlessPlatform, whose record of opened addresses the privacy tests read.
const HeadlessPlatform& platformOf(test::Harness& h) {
    return static_cast<const HeadlessPlatform&>(h.engine().platform());
}

TEST(MainMenu, FirstRunShowsTheSplashThenTheMainPanelWithDefaultWalletsTogglesOnAndMusic) {
    MenuHarness run;
    const auto& m = run.m;
    // The splash is timed in game time, so the menu has to put the scale back to 1 on its first
    // frame; at 0 the wait would never end.
    run.h.time().setTimeScale(0);  // as a frozen battle leaves it
    run.h.step();
    EXPECT_EQ(run.h.time().timeScale(), 1.0f);
    EXPECT_EQ(MainMenuController::instance.get(), m.menu);
    EXPECT_TRUE(m.splash->isActive());
    EXPECT_FALSE(m.mainPanel->isActive());
    // The controller tells its sources apart by position, music first and clicks second. The size
    // is asserted so that the indexing below cannot run past the end.
    ASSERT_EQ(m.menu->thisSources.size(), 2u);
    EXPECT_EQ(m.menu->thisSources[0].get(), m.music);
    EXPECT_EQ(m.menu->thisSources[1].get(), m.clicks);
    EXPECT_TRUE(m.music->isPlaying());
    EXPECT_EQ(m.music->clip.get(), m.menuMusic.get());
    EXPECT_TRUE(m.soundToggle->isOn());
    EXPECT_TRUE(m.musicToggle->isOn());
    EXPECT_EQ(m.cashText->text, "200");
    EXPECT_EQ(m.coinText->text, "0");

    // 1.5 s of game time: a few frames short, the splash is still up.
    run.h.stepSeconds(MainMenuController::kSplashSeconds - 0.05);
    EXPECT_TRUE(m.splash->isActive());
    EXPECT_FALSE(m.mainPanel->isActive());
    // 1.45 s have been waited after the first step, and 0.1 s more brings it to 1.55 s, just past
    // the splash time.
    run.h.stepSeconds(0.1);
    EXPECT_FALSE(m.splash->isActive());
    EXPECT_TRUE(m.mainPanel->isActive());
    EXPECT_TRUE(PrefsStore::shared().entries().empty())
        << "showing the defaults writes none of them";
}

TEST(MainMenu, MusicOffAtStartKeepsTheMenuSilentButPlayStillStartsTheSelectionMusic) {
    MenuHarness run(MenuOptions{.stored = {{"Music", 0}}});
    run.passSplash();
    EXPECT_FALSE(run.m.music->isPlaying());
    EXPECT_FALSE(run.m.musicToggle->isOn());
    EXPECT_TRUE(run.m.soundToggle->isOn());
    // "play" starts the selection music without looking at the stored "Music" value, so a source
    // that was silent until now begins to play.
    run.m.menu->BtnAction("play");
    EXPECT_TRUE(run.m.music->isPlaying());
    EXPECT_EQ(run.m.music->clip.get(), run.m.selectionMusic.get());
    EXPECT_EQ(PrefsStore::shared().read("Music", -1), 0) << "the toggle was shown, not changed";
}

TEST(MainMenu, BackFromABattlesNextOpensTheLevelScreenWithoutTheSplash) {
    MenuHarness run(MenuOptions{.stored = {{"LevelCompleted1", 3}}, .fromGamePlay = true});
    run.h.step();
    EXPECT_TRUE(run.m.levelPanel->isActive());
    EXPECT_FALSE(run.m.mainPanel->isActive());
    EXPECT_EQ(run.m.locks[2]->activeSelf(), false) << "the level just unlocked is open";
    // Three seconds is twice the splash time, so a splash timer started by mistake would have run
    // out and shown the main panel by now.
    run.h.stepSeconds(3);
    EXPECT_FALSE(run.m.splash->activeSelf()) << "no splash ever";
    EXPECT_FALSE(run.m.mainPanel->activeSelf());
}

TEST(MainMenu, TogglesWriteTheirKeysAndTheMusicToggleStartsAndStopsTheMusic) {
    MenuHarness run;
    run.passSplash();
    auto& store = PrefsStore::shared();
    // A press flips the toggle and runs its onValueChanged binding, SoundToggler, which writes the
    // key. The fallback of -1 keeps a key that was never written from passing as 0.
    run.m.soundToggle->press();
    EXPECT_EQ(store.read("Sound", -1), 0);
    run.m.soundToggle->press();
    EXPECT_EQ(store.read("Sound", -1), 1);

    run.m.musicToggle->press();
    EXPECT_EQ(store.read("Music", -1), 0);
    EXPECT_FALSE(run.m.music->isPlaying());
    run.m.musicToggle->press();
    EXPECT_EQ(store.read("Music", -1), 1);
    EXPECT_TRUE(run.m.music->isPlaying());
}

TEST(MainMenu, CheckToggleShowsAnyNonzeroValueAsOn) {
    // The two readers of "Sound" differ: the toggle treats any nonzero value as on, while the
    // click compares with 1. A value of 5 separates them.
    MenuHarness run(MenuOptions{.stored = {{"Sound", 5}, {"Music", 0}}});
    run.h.step();
    EXPECT_TRUE(run.m.soundToggle->isOn());
    EXPECT_FALSE(run.m.musicToggle->isOn());
    // Sound 5 shows the toggle on, but a click needs exactly 1.
    run.clearSound();
    run.m.menu->PlayClickSound();
    run.listen();
    EXPECT_EQ(run.clicks(), 0u);
}

TEST(MainMenu, SoundOffSilencesClicksButEveryButtonStillWorks) {
    MenuHarness run(MenuOptions{.stored = {{"Sound", 0}}});
    run.passSplash();
    run.clearSound();
    run.m.menu->BtnAction("play");
    // "desert" is understood only once "play" has shown the environments, so the garage appearing
    // at the end proves that both silent presses worked.
    run.m.menu->BtnAction("desert");
    run.listen();
    EXPECT_EQ(run.clicks(), 0u);
    EXPECT_TRUE(run.m.garagePanel->isActive());
}

TEST(MainMenu, WalletTextsArePlainDigitsAndARewardedVideoRefreshesThem) {
    MenuHarness run(MenuOptions{.stored = {{"TotalCash", -50}, {"TotalCoins", 1234567}}});
    run.h.step();
    EXPECT_EQ(run.m.cashText->text, "-50");
    EXPECT_EQ(run.m.coinText->text, "1234567");
    // The ad manager finds the menu by its registered name and asks it to refresh.
    run.m.ads->CashCoins = "cash";
    // A finished video with "cash" chosen adds 500, and -50 + 500 gives 450. The text is read
    // without a step, so the refresh has to happen within this call.
    run.m.ads->HandleShowResult(ShowResult::Finished);
    EXPECT_EQ(run.m.cashText->text, "450");
}

// ---- BtnAction, one panel shown at a time

struct PressCase {
    const char* shown;  // the one panel shown before the press
    const char* name;
    const char* after;  // the one panel shown after it ("" none)
    bool click;
    // The store starts without "Mode" and the test reads it with 0 as the fallback, so 0 here
    // means that the press must not write the key.
    int mode = 0;  // "Mode" written, 0 none
    bool bannerHidden = false;
};

std::ostream& operator<<(std::ostream& os, const PressCase& c) {
    return os << c.shown << " " << c.name;
}

class Press : public testing::TestWithParam<PressCase> {};

// Returns null for a name outside these six, and the test uses the result unchecked, so `shown` in
// a PressCase must be one of them. The splash is not among them.
SceneObject* panelNamed(const test::Menu& m, const std::string& name) {
    for (SceneObject* p :
         {m.mainPanel, m.modeSelection, m.exitPanel, m.levelPanel, m.settingPanel, m.garagePanel})
        if (p->name() == name) return p;
    return nullptr;
}

TEST_P(Press, TheShownPanelDecidesWhatTheNameDoes) {
    const PressCase& c = GetParam();
    MenuHarness run;
    run.passSplash();
    const auto& m = run.m;
    // The panel is switched on by hand rather than reached by pressing, so each case depends on
    // its own press alone. For "MainMenuPanel" this turns it off and straight on again.
    m.mainPanel->setActive(false);
    panelNamed(m, c.shown)->setActive(true);
    // The frame runs before the records are cleared, so that sounds or ad calls caused by the
    // start or by switching panels are not counted as effects of the press.
    run.h.step();
    run.clearSound();
    run.clearAds();

    m.menu->BtnAction(c.name);
    run.listen();
    for (SceneObject* p :
         {m.mainPanel, m.modeSelection, m.exitPanel, m.levelPanel, m.settingPanel, m.garagePanel})
        EXPECT_EQ(p->activeSelf(), p->name() == c.after) << p->name();
    // A name the shown panel does not know must not click either, so an ignored press is silent as
    // well as without effect.
    EXPECT_EQ(run.clicks(), c.click ? 1u : 0u);
    EXPECT_EQ(PrefsStore::shared().read("Mode", 0), c.mode);
    EXPECT_EQ(run.bannerHides(), c.bannerHidden ? 1 : 0);
    EXPECT_FALSE(run.h.engine().quitRequested());
}

// A name counts only on its own panel and in its exact case: "Desert" and "play" do nothing among
// the environments. The environment names store 1, 2 and 3 and also hide the banner. "back" in the
// garage is left alone here, because the garage has its own BtnActions. "yes" on the exit panel
// has a test of its own, since each case here requires that no quit was requested.
INSTANTIATE_TEST_SUITE_P(
    Panels, Press,
    testing::Values(PressCase{"MainMenuPanel", "setting", "SettingPanel", true},
                    PressCase{"MainMenuPanel", "exit", "ExitPanel", true},
                    PressCase{"MainMenuPanel", "back", "MainMenuPanel", false},
                    PressCase{"ModeSelection", "desert", "VehicleSelectionPanel", true, 1, true},
                    PressCase{"ModeSelection", "industrial", "VehicleSelectionPanel", true, 2,
                              true},
                    PressCase{"ModeSelection", "snow", "VehicleSelectionPanel", true, 3, true},
                    PressCase{"ModeSelection", "Desert", "ModeSelection", false},
                    PressCase{"ModeSelection", "back", "MainMenuPanel", true},
                    PressCase{"ModeSelection", "play", "ModeSelection", false},
                    PressCase{"ExitPanel", "no", "MainMenuPanel", true},
                    PressCase{"ExitPanel", "back", "ExitPanel", false},
                    PressCase{"LevelSelectionPanel", "back", "VehicleSelectionPanel", true},
                    PressCase{"SettingPanel", "back", "MainMenuPanel", true},
                    PressCase{"SettingPanel", "exit", "SettingPanel", false},
                    PressCase{"VehicleSelectionPanel", "back", "VehicleSelectionPanel", false}));

TEST(MainMenu, PlayLeavesForTheEnvironmentsWithTheSelectionMusic) {
    MenuHarness run;
    run.passSplash();
    run.m.menu->BtnAction("play");
    EXPECT_FALSE(run.m.mainPanel->activeSelf());
    EXPECT_TRUE(run.m.modeSelection->activeSelf());
    EXPECT_EQ(run.m.music->clip.get(), run.m.selectionMusic.get());
    EXPECT_TRUE(run.m.music->isPlaying());
}

TEST(MainMenu, OnlyTheFirstShownPanelOfTheOrderDecides) {
    MenuHarness run;
    run.passSplash();
    const auto& m = run.m;
    // Main panel before the level screen: "back" is not one of its names, so nothing happens.
    m.levelPanel->setActive(true);
    m.menu->BtnAction("back");
    EXPECT_TRUE(m.mainPanel->activeSelf());
    EXPECT_TRUE(m.levelPanel->activeSelf());
    // "back" on the level screen would have opened the garage, so its staying hidden shows that
    // the level screen was not asked.
    EXPECT_FALSE(m.garagePanel->activeSelf());
    // The environments before the level screen: their "back" leads to the main panel.
    m.mainPanel->setActive(false);
    m.modeSelection->setActive(true);
    m.menu->BtnAction("back");
    EXPECT_TRUE(m.mainPanel->activeSelf());
    EXPECT_FALSE(m.modeSelection->activeSelf());
    EXPECT_TRUE(m.levelPanel->activeSelf()) << "the level screen had no say";
    // Nothing shown: nothing happens.
    for (SceneObject* p : {m.mainPanel, m.levelPanel}) p->setActive(false);
    // The "back" that led to the main panel clicked, so the record is emptied to count the last
    // press alone.
    run.clearSound();
    m.menu->BtnAction("play");
    run.listen();
    EXPECT_EQ(run.clicks(), 0u);
    EXPECT_FALSE(m.modeSelection->activeSelf());
}

TEST(MainMenu, APanelUnderAHiddenParentDoesNotCountAsShown) {
    MenuHarness run;
    run.passSplash();
    // The main panel's own flag stays on while its parent, the canvas, is off. The settings panel
    // hangs under the same canvas, so the check below reads activeSelf: isActive would be false
    // even if the press had switched the panel on.
    run.m.mainPanel->parent()->setActive(false);
    run.m.menu->BtnAction("setting");
    EXPECT_FALSE(run.m.settingPanel->activeSelf());
}

TEST(MainMenu, ExitYesQuits) {
    MenuHarness run;
    run.passSplash();
    run.m.menu->BtnAction("exit");
    // "yes" is known only to the exit panel, which the press before has shown.
    run.m.menu->BtnAction("yes");
    EXPECT_TRUE(run.h.engine().quitRequested());
}

TEST(MainMenu, PrivacyOpensThePrivacyPageAndKeepsTheMainPanel) {
    MenuHarness run;
    run.passSplash();
    run.m.menu->BtnAction("privacy");
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(platformOf(run.h).openedUrls(),
              std::vector<std::string>{"https://example.com/ironshift/privacy"});
    EXPECT_TRUE(run.m.mainPanel->activeSelf());
}

TEST(MainMenu, APrivacyAddressThatIsNotAWebPageIsRefused) {
    MenuHarness run;
    // Replaces the address from buildMenu before the menu's first frame. The press must then open
    // nothing and leave a warning.
    run.m.ads->privacyPolicyLink = "javascript:alert(1)";
    run.passSplash();
    run.m.menu->BtnAction("privacy");
    EXPECT_TRUE(platformOf(run.h).openedUrls().empty());
    EXPECT_FALSE(run.h.log().texts(LogLevel::Warning).empty());
}

TEST(MainMenu, PrivacyWithoutAnAdManagerSaysSoAndOpensNothing) {
    MenuHarness run;
    // Removed before the first frame, so the menu never has an ad manager to find, neither at its
    // start nor at the press.
    run.h.scene().remove(run.m.ads->object());
    run.passSplash();
    run.m.menu->BtnAction("privacy");
    EXPECT_TRUE(platformOf(run.h).openedUrls().empty());
    EXPECT_TRUE(run.h.log().contains("no privacy page to open"));
}

TEST(MainMenu, LevelSelectStartsTheLoadingScreenThenTheInterstitial) {
    MenuHarness run(MenuOptions{.stored = {{"LevelNo", 4}}});
    run.toGarage();
    // Two different "select" presses follow each other: the garage's leads to the level screen,
    // and the main menu's, pressed from there, starts the loading.
    run.m.garage->BtnActions("select");
    run.h.step();
    // Choosing the environment on the way here already reached the ad networks, so the journal is
    // emptied to count only what the final press asks for.
    run.clearAds();
    run.m.menu->BtnAction("select");
    EXPECT_TRUE(run.m.loading->LoadingImage->activeSelf());
    // Asserted, not expected, because the next line goes through this pointer.
    ASSERT_TRUE(run.m.loading->operatios);
    EXPECT_EQ(run.m.loading->operatios->sceneName(), "GamePlay");
    // One question whether an interstitial is loaded counts as one here; the count does not say
    // that an ad was shown.
    EXPECT_EQ(run.interstitials(), 1);
    EXPECT_EQ(PrefsStore::shared().read("LevelNo", 0), 4) << "the level was chosen before";
    EXPECT_EQ(run.h.scene().name(), "MainMenuNew") << "held back until continue";
}

TEST(MainMenu, LevelSelectWithoutALoadingScreenSaysSoAndShowsNoAd) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    // The loading object goes before the first step. The press then finds nothing to start, and
    // the interstitial must not be asked for either.
    run.h.scene().remove(run.m.loading->object());
    run.h.step();
    run.clearAds();
    run.m.menu->BtnAction("select");
    EXPECT_EQ(run.interstitials(), 0);
    EXPECT_TRUE(run.h.log().contains("has no LoadingController"));
}

TEST(MainMenu, LeavingTheSettingsRestartsOnlyTheMenuMusic) {
    MenuHarness run;
    run.passSplash();
    // The record grows only when the output is pulled, so the music started during the splash is
    // not counted until this call.
    run.listen();
    EXPECT_EQ(run.out.playedClip("menu_music").size(), 1u);
    run.m.menu->BtnAction("setting");
    // One listen takes 735 samples of a clip 44100 samples long, so the music is nowhere near its
    // end and a second entry can only be a restart.
    run.m.menu->BtnAction("back");
    run.listen();
    EXPECT_EQ(run.out.playedClip("menu_music").size(), 2u) << "the menu music starts over";

    // With the selection music on the source, leaving the settings leaves it alone.
    run.m.menu->BtnAction("play");
    run.listen();
    // The panels are switched by hand to reach the settings while the selection music is still on
    // the source.
    run.m.modeSelection->setActive(false);
    run.m.settingPanel->setActive(true);
    run.m.menu->BtnAction("back");
    run.listen();
    // Still one start: had "back" restarted whatever clip the source holds, this would be 2.
    EXPECT_EQ(run.out.playedClip("selection_music").size(), 1u);
    EXPECT_EQ(run.out.playedClip("menu_music").size(), 2u);
    EXPECT_EQ(run.m.music->clip.get(), run.m.selectionMusic.get());
}

TEST(MainMenu, AMenuWithoutItsTwoAudioSourcesPlaysNothingAndSaysSo) {
    MenuHarness run;
    // Taken away before the first frame, this leaves one source where the controller expects two.
    // The missing one must cost only the sound: "play" below still has to change the panel.
    run.m.music->object().removeComponent(*run.m.clicks);
    run.passSplash();
    EXPECT_TRUE(run.h.log().contains("needs two audio sources"));
    run.m.menu->BtnAction("play");  // a click with no click source
    EXPECT_TRUE(run.m.modeSelection->activeSelf());
}

}  // namespace
}  // namespace iron
