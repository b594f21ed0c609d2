// The main menu: first frame, splash, toggles, clicks, wallets and the one button handler of its
// panels.
#include "menus/main_menu_controller.h"

#include <string>

#include "ads/ads_manager.h"
#include "battle/game_manager.h"
#include "battle/loading_controller.h"
#include "menus/menu_calls.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "progress/saved_progress.h"

namespace iron {

namespace {

// An unset panel, or one whose object is gone, counts as not shown, so `BtnAction` moves on to the
// next panel of its order instead of failing.
bool isShown(const ObjectRef& panel) {
    const SceneObject* o = panel.get();
    return o && o->isActive();
}

}  // namespace

// The order matters: time runs before the splash wait begins, and the audio sources are collected
// before `musicSource()` is asked for one. `CheckToggle` and `UpdateCashCoins` come last and only
// copy the store into the interface.
void MainMenuController::onFirstFrame() {
    // A battle may have ended frozen.
    frameTime().setTimeScale(1);
    instance = Ref<MainMenuController>(this);

    // The flag is only read here, not cleared. While it is set, the first frame skips `waitSplash`
    // altogether, so this branch must put all three panels right by itself.
    if (GameManager::FromGamePlay) {
        // Back from a battle's "next": straight to the level screen, no splash (the scene may
        // start with it shown, for the splash routine of a fresh start).
        IRON_REQUIRED(MainMenuPanel).setActive(false);
        IRON_REQUIRED(Splash).setActive(false);
        IRON_REQUIRED(LevelSelectionPanel).setActive(true);
    } else {
        // The rest of this function does not wait for the splash: music, toggles and wallets are
        // set up while it is showing.
        startRoutine(waitSplash());
    }

    // The list is a registered field, so it is emptied first and whatever it held before does not
    // shift the indices. Removed sources are skipped for the same reason: index 0 has to be the
    // first live source and index 1 the second.
    thisSources.clear();
    for (const auto& c : object().components())
        if (auto* a = dynamic_cast<AudioSource*>(c.get()); a && !a->isRemoved())
            thisSources.emplace_back(a);
    // Too few sources is a warning and not a stop, because `source()` answers null past the end
    // and its callers check for that. With one source the music plays and only the clicks are
    // missing.
    if (thisSources.size() < 2)
        log::warning("MainMenuController on " + object().path() +
                     ": needs two audio sources on its object " + "(music, then clicks) and has " +
                     std::to_string(thisSources.size()) + "; the missing ones stay silent");

    // No clip is given here: the source plays the one it already holds. `onSettingPanel` later
    // compares that clip with `MMClip`.
    if (progress::musicOn())
        if (AudioSource* music = musicSource()) music->play();

    CheckToggle();
    UpdateCashCoins();
}

// The main panel is switched on before the splash goes off, with no wait between the two, so the
// menu is already there when the splash disappears.
Routine MainMenuController::waitSplash() {
    IRON_REQUIRED(Splash).setActive(true);
    // The wait counts game time. At a time scale of 0, as a frozen battle may leave it, it would
    // never end and the main panel would not appear; `onFirstFrame` therefore sets the scale to 1
    // before it starts this routine.
    co_await seconds(kSplashSeconds);
    IRON_REQUIRED(MainMenuPanel).setActive(true);
    IRON_REQUIRED(Splash).setActive(false);
}

// Null has two causes here: the index is past the end, or the source held at it no longer exists.
// With one source in the list, `source(0)` is the music and `source(1)` is null.
AudioSource* MainMenuController::source(size_t index) const {
    return index < thisSources.size() ? thisSources[index].get() : nullptr;
}

// The clip is set before `play()`, so the source starts the new track and not the one it held.
// Without a music source the call does nothing.
void MainMenuController::playMusic(const Media<AudioClip>& clip) {
    AudioSource* music = musicSource();
    if (!music) return;
    music->setClip(clip);
    music->play();
}

// The setting is read from the store on each click, so a change made by `SoundToggler` counts from
// the next click on without telling anyone.
void MainMenuController::PlayClickSound() {
    if (!progress::soundOn() || !clickSound) return;
    if (AudioSource* clicks = source(1)) clicks->playOneShot(clickSound);
}

// The texts are a copy taken at the time of the call. They do not follow the store, so code that
// changes cash or coins while the menu is up has to call this again.
void MainMenuController::UpdateCashCoins() {
    IRON_REQUIRED(CashText).setText(std::to_string(progress::cash()));
    IRON_REQUIRED(CoinText).setText(std::to_string(progress::coins()));
}

void MainMenuController::SoundToggler() {
    progress::setSound(IRON_REQUIRED(SoundToggle).isOn());
}

// The setting is stored before the source is looked up, so the choice is kept even when the object
// has no audio source.
void MainMenuController::MusicToggler() {
    const bool on = IRON_REQUIRED(MusicToggle).isOn();
    progress::setMusic(on);
    if (AudioSource* music = musicSource()) {
        if (on)
            music->play();
        else
            music->stop();
    }
}

void MainMenuController::CheckToggle() {
    // Showing the stored setting is not changing it: the toggles' handlers stay quiet, so
    // nothing is written back and the music is not restarted.
    IRON_REQUIRED(SoundToggle).setIsOnSilently(progress::sound() != 0);
    // Any stored value other than 0 shows as on.
    IRON_REQUIRED(MusicToggle).setIsOnSilently(progress::music() != 0);
}

// ---- buttons

void MainMenuController::BtnAction(std::string btnName) {
    // Only the first shown panel of this order decides what the name means.
    if (isShown(MainMenuPanel))
        onMainPanel(btnName);
    else if (isShown(ModeSelection))
        onModeSelection(btnName);
    else if (isShown(ExitPanel))
        onExitPanel(btnName);
    else if (isShown(LevelSelectionPanel))
        onLevelSelection(btnName);
    else if (isShown(SettingPanel))
        onSettingPanel(btnName);
}

// A name this panel does not know does nothing, not even a click sound. Each branch that opens
// another panel hides the main one, and must: `BtnAction` asks the main panel first, so if it
// stayed active the "back" of the settings would arrive here and be ignored.
void MainMenuController::onMainPanel(const std::string& btnName) {
    if (btnName == "play") {
        PlayClickSound();
        IRON_REQUIRED(MainMenuPanel).setActive(false);
        playMusic(SelectionClip);
        IRON_REQUIRED(ModeSelection).setActive(true);
    } else if (btnName == "setting") {
        PlayClickSound();
        IRON_REQUIRED(MainMenuPanel).setActive(false);
        IRON_REQUIRED(SettingPanel).setActive(true);
    } else if (btnName == "exit") {
        PlayClickSound();
        IRON_REQUIRED(MainMenuPanel).setActive(false);
        IRON_REQUIRED(ExitPanel).setActive(true);
    } else if (btnName == "privacy") {
        PlayClickSound();
        openPrivacyPage();
    }
}

void MainMenuController::onModeSelection(const std::string& btnName) {
    // 0 stands for "no environment named" and is never stored. "snow" gives 3, which is saved and
    // opens the garage; "back" leaves 0 and falls through to the second branch.
    int32_t mode = 0;
    if (btnName == "desert")
        mode = 1;
    else if (btnName == "industrial")
        mode = 2;
    else if (btnName == "snow")
        mode = 3;

    if (mode != 0) {
        PlayClickSound();
        progress::setMode(mode);
        IRON_REQUIRED(ModeSelection).setActive(false);
        // `BtnAction` does not look at the vehicle panel, so while that is the only panel shown,
        // names sent to `BtnAction` have no effect.
        IRON_REQUIRED(VehicleSelectionPanel).setActive(true);
        hideBannerAd();
    } else if (btnName == "back") {
        PlayClickSound();
        IRON_REQUIRED(ModeSelection).setActive(false);
        IRON_REQUIRED(MainMenuPanel).setActive(true);
    }
}

void MainMenuController::onExitPanel(const std::string& btnName) {
    if (btnName == "yes") {
        PlayClickSound();
        engine().platform().quit();
    } else if (btnName == "no") {
        PlayClickSound();
        IRON_REQUIRED(ExitPanel).setActive(false);
        IRON_REQUIRED(MainMenuPanel).setActive(true);
    }
}

// "back" leads to the garage, not to the main panel: the screens run main, environment, garage,
// level. "select" hides nothing itself and leaves the change of screen to the loading controller.
void MainMenuController::onLevelSelection(const std::string& btnName) {
    if (btnName == "select") {
        PlayClickSound();
        startBattle();
    } else if (btnName == "back") {
        PlayClickSound();
        IRON_REQUIRED(LevelSelectionPanel).setActive(false);
        IRON_REQUIRED(VehicleSelectionPanel).setActive(true);
    }
}

// The clip held by the music source is the only record of which track is in place. "play" on the
// main panel puts `SelectionClip` there, and "back" from the environments does not change it, so
// the settings can be left with either track.
void MainMenuController::onSettingPanel(const std::string& btnName) {
    if (btnName != "back") return;
    PlayClickSound();
    IRON_REQUIRED(SettingPanel).setActive(false);
    IRON_REQUIRED(MainMenuPanel).setActive(true);
    // Only the menu music starts over; the selection music is left playing.
    if (AudioSource* music = musicSource(); music && music->clip.get() == MMClip.get())
        playMusic(MMClip);
}

void MainMenuController::startBattle() {
    // The level, environment and vehicle are in the store already; the battle reads them.
    LoadingController* loading = LoadingController::instance.get();
    // Returning here also skips the interstitial, so no ad is shown for a battle that cannot
    // start.
    if (!loading) {
        log::error("MainMenuController on " + object().path() +
                   ": the menu scene has no LoadingController; the battle cannot start");
        return;
    }
    // The load is requested before the ad, so starting the battle does not depend on an ad manager
    // being in the scene.
    loading->LoadLevel("GamePlay");
    showInterstitialAd();
}

void MainMenuController::openPrivacyPage() {
    // The address is a setting supplied with the build, kept with the other links on the ad
    // manager; the platform opens only http and https addresses.
    AdsManager* ads = AdsManager::instance.get();
    // Without an ad manager there is no address to open. The menu stays usable, hence a warning
    // where a missing loading controller is an error.
    if (!ads) {
        log::warning("MainMenuController on " + object().path() +
                     ": no privacy page to open, the menu scene has no AdsManager");
        return;
    }
    engine().platform().openUrl(ads->privacyPolicyLink);
}

// The fields marked `Required` are exactly those the code reads through `IRON_REQUIRED`; keep the
// two in step when adding one. The clips are not marked because they may be left empty, nor is
// `thisSources`, which the first frame fills.
void MainMenuController::describe(TypeBuilder<MainMenuController>& t) {
    t.field("MainMenuPanel", &MainMenuController::MainMenuPanel, FieldFlag::Required);
    t.field("ModeSelection", &MainMenuController::ModeSelection, FieldFlag::Required);
    t.field("LevelSelectionPanel", &MainMenuController::LevelSelectionPanel, FieldFlag::Required);
    t.field("VehicleSelectionPanel", &MainMenuController::VehicleSelectionPanel,
            FieldFlag::Required);
    t.field("ExitPanel", &MainMenuController::ExitPanel, FieldFlag::Required);
    t.field("SettingPanel", &MainMenuController::SettingPanel, FieldFlag::Required);
    t.field("Splash", &MainMenuController::Splash, FieldFlag::Required);
    t.field("clickSound", &MainMenuController::clickSound);
    t.field("MMClip", &MainMenuController::MMClip);
    t.field("SelectionClip", &MainMenuController::SelectionClip);
    t.field("CashText", &MainMenuController::CashText, FieldFlag::Required);
    t.field("CoinText", &MainMenuController::CoinText, FieldFlag::Required);
    t.field("SoundToggle", &MainMenuController::SoundToggle, FieldFlag::Required);
    t.field("MusicToggle", &MainMenuController::MusicToggle, FieldFlag::Required);
    t.field("thisSources", &MainMenuController::thisSources);
    t.method("BtnAction", &MainMenuController::BtnAction);
    t.method("PlayClickSound", &MainMenuController::PlayClickSound);
    t.method("UpdateCashCoins", &MainMenuController::UpdateCashCoins);
    t.method("SoundToggler", &MainMenuController::SoundToggler);
    t.method("MusicToggler", &MainMenuController::MusicToggler);
    t.method("CheckToggle", &MainMenuController::CheckToggle);
    t.method("waitSplash", &MainMenuController::waitSplash);
}

}  // namespace iron
