// MainMenuController: the hub of the "MainMenuNew" scene: splash, main panel, environments,
// settings, exit.
//
// One in the menu scene, on an object with two audio sources (music first, clicks second),
// reached through `MainMenuController::instance` (set on its first frame). Every button of the
// main, environment, exit, level and settings panels calls `BtnAction` with its own name; the
// first of those panels that is shown decides what the name means. The level screen and the
// garage play their clicks through `PlayClickSound` and read the panels and music fields.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace iron {

class MainMenuController : public Component {
  public:
    /// The menu of the running scene, set on its first frame; empty outside the menu scene.
    static inline Ref<MainMenuController> instance;

    // ---- designer fields
    ObjectRef MainMenuPanel;
    ObjectRef ModeSelection;
    ObjectRef LevelSelectionPanel;
    ObjectRef VehicleSelectionPanel;
    ObjectRef ExitPanel;
    ObjectRef SettingPanel;
    ObjectRef Splash;
    /// May be empty: clicks are then silent.
    Media<AudioClip> clickSound;
    Media<AudioClip> MMClip;
    Media<AudioClip> SelectionClip;
    Ref<Text> CashText;
    Ref<Text> CoinText;
    Ref<Toggle> SoundToggle;
    Ref<Toggle> MusicToggle;
    /// The audio sources of the menu's own object in the order it lists them, filled on the
    /// first frame: 0 the music, 1 the clicks.
    std::vector<Ref<AudioSource>> thisSources;

    /// Time running again, `instance`, the splash (or the level screen straight after a
    /// battle's "next"), the menu music when "Music" is 1, toggles and wallets.
    void onFirstFrame() override;

    /// Every button of the panels above, by its name (compared exactly).
    void BtnAction(std::string btnName);
    /// The click, when "Sound" is exactly 1 and a click clip is set.
    void PlayClickSound();
    /// The wallet texts from the store; a rewarded video calls it too.
    void UpdateCashCoins();
    /// The value-changed handler of `SoundToggle`: writes "Sound".
    void SoundToggler();
    /// The value-changed handler of `MusicToggle`: writes "Music" and starts or stops the music.
    void MusicToggler();
    /// Both toggles from the store, without calling their handlers (showing a setting is
    /// not changing it).
    void CheckToggle();
    /// The splash for 1.5 s of game time, then the main panel.
    Routine waitSplash();

    /// The music source (`thisSources[0]`), or null when the object has none.
    AudioSource* musicSource() const { return source(0); }
    /// Gives the music source `clip` and starts it from its beginning, whatever "Music" says
    /// (the selection screens' music changes do not consult it).
    void playMusic(const Media<AudioClip>& clip);

    static constexpr float kSplashSeconds = 1.5f;

    static void describe(TypeBuilder<MainMenuController>& t);

  private:
    AudioSource* source(size_t index) const;
    void openPrivacyPage();
    void startBattle();
    void onMainPanel(const std::string& btnName);
    void onModeSelection(const std::string& btnName);
    void onExitPanel(const std::string& btnName);
    void onLevelSelection(const std::string& btnName);
    void onSettingPanel(const std::string& btnName);
};

}  // namespace iron
