// SettingsPanelController: the player's settings on a panel: volumes, mouse look, interface
// size, the window, and the keys of every action with their rebinding.
//
// On the settings block of the menu's settings panel and of the battle's (reached from the
// pause panel). Every change is stored (progress/player_settings.h) and applied at once.
// Buttons bind `Lower(name)` and `Raise(name)` with a setting's name ("MasterVolume",
// "MusicVolume", "EffectsVolume", "MouseSensitivity", "MouseInvertY", "InterfaceScale",
// "Fullscreen", "WindowSize"; on and off settings flip either way), `Rebind(action)` with an
// action's name (platform/input/key_map.h), `ResetKeys()`; in the battle `Open()` and `Close()`
// and its sound and music switches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace iron {

class SettingsPanelController : public Component {
  public:
    // ---- designer fields (all optional: a text left out is not shown)
    Ref<Text> MasterVolumeText;
    Ref<Text> MusicVolumeText;
    Ref<Text> EffectsVolumeText;
    Ref<Text> MouseSensitivityText;
    Ref<Text> MouseInvertYText;
    Ref<Text> InterfaceScaleText;
    Ref<Text> FullscreenText;
    Ref<Text> WindowSizeText;
    /// Shown only where a desktop window can change its mode (not in the browser).
    std::vector<ObjectRef> DisplayRows;
    /// One text per action, in the order of `keyActions()`: the action's keys.
    std::vector<Ref<Text>> KeyTexts;
    /// The battle's own sound and music switches (the menu's are the main menu's): the same
    /// stored "Sound" and "Music"; `MusicSource` starts and stops with the music switch.
    Ref<Toggle> SoundToggle;
    Ref<Toggle> MusicToggle;
    Ref<AudioSource> MusicSource;
    /// The panel this block sits on, and the panel it was opened from (`Open`, `Close`).
    ObjectRef Panel;
    ObjectRef ReturnTo;

    void onActivate() override;
    void onFrame() override;
    /// A rebinding still waiting when the panel goes is dropped: the next key keeps its meaning.
    void onDeactivate() override;

    void Lower(std::string name);
    void Raise(std::string name);
    /// The next key pressed becomes the action's key (Esc keeps the one it had).
    void Rebind(std::string action);
    void ResetKeys();
    /// The value-changed handlers of `SoundToggle` and `MusicToggle`.
    void SoundChanged();
    void MusicChanged();
    /// Shows `Panel` in place of `ReturnTo`, and back.
    void Open();
    void Close();

    /// The window sizes the settings step through, in points.
    static const std::vector<std::pair<int, int>>& windowSizes();

    static void describe(TypeBuilder<SettingsPanelController>& t);

  private:
    void step(const std::string& name, int direction);
    void refresh();
    uint64_t shownKeys_ = 0;
};

}  // namespace iron
