// The settings block: steps each setting through its values, stores and applies it, rebinds keys.
#include "menus/settings_panel_controller.h"

#include <algorithm>
#include <array>

#include "menus/settings_apply.h"
#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/input/key_map.h"
#include "platform/ui/display_mode.h"
#include "progress/player_settings.h"
#include "progress/saved_progress.h"

namespace iron {

namespace {

// Must stay in ascending order: `stepInList` takes the first entry past the current value.
constexpr std::array<int32_t, 9> kSensitivities{25, 50, 75, 100, 125, 150, 200, 300, 400};

// An unset text is skipped, so a panel may leave out lines. Equal text is not set again, which
// lets `refresh` go through all lines for a single change.
void show(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get(); t && t->text != value) t->setText(value);
}

std::string percentText(const SettingKey& key) {
    return std::to_string(settings::read(key)) + " %";
}

std::string onOff(bool on) {
    return on ? "On" : "Off";
}

/// The next value of a list after `now` (direction 1) or before it (-1), staying at the ends.
int32_t stepInList(const int32_t* first, size_t count, int32_t now, int direction) {
    // The current value need not be in the list: from 110 a raise gives 125, the first larger
    // entry. At 400 none is larger and the last entry is returned.
    if (direction > 0) {
        for (size_t i = 0; i < count; ++i)
            if (first[i] > now) return first[i];
        return first[count - 1];
    }
    // Counting down with the decrement inside the test lets the unsigned index reach 0 without
    // wrapping. From 110 this finds 100; from 25 nothing is smaller and 25 stays.
    for (size_t i = count; i-- > 0;)
        if (first[i] < now) return first[i];
    return first[0];
}

DisplayMode currentMode() {
    return storedDisplayMode(DisplayMode{});
}

}  // namespace

// The order here is the order in which Lower and Raise walk the sizes. `step` also relies on index
// 2, 1280 x 720, as the entry for a size not listed, so inserting an earlier size moves that
// entry.
const std::vector<std::pair<int, int>>& SettingsPanelController::windowSizes() {
    static const std::vector<std::pair<int, int>> sizes{{960, 540},  {1024, 768},  {1280, 720},
                                                        {1600, 900}, {1920, 1080}, {2560, 1080},
                                                        {2560, 1440}};
    return sizes;
}

// Runs on each activation, so settings changed elsewhere while the block was hidden show correctly
// when it returns. Display rows are hidden where the display mode cannot be changed.
void SettingsPanelController::onActivate() {
    // Showing a setting is not changing it: the handlers do not run.
    if (Toggle* t = SoundToggle.get()) t->setIsOnSilently(progress::sound() != 0);
    if (Toggle* t = MusicToggle.get()) t->setIsOnSilently(progress::music() != 0);
    const bool display = canChangeDisplayMode();
    for (const ObjectRef& row : DisplayRows)
        if (SceneObject* o = row.get()) o->setActive(display);
    refresh();
}

// A rebinding still waiting for its key ends with the panel; otherwise the next key pressed
// elsewhere could be taken for it.
void SettingsPanelController::onDeactivate() {
    KeyMap::shared().cancelCapture();
}

void SettingsPanelController::onFrame() {
    // A key taken by the window for a rebinding shows as soon as it lands.
    if (KeyMap::shared().version() != shownKeys_) refresh();
}

// Everything is read back from the store and the key map, not passed in by the caller, so the
// texts show what was really kept after a write.
void SettingsPanelController::refresh() {
    show(MasterVolumeText, percentText(keys::MasterVolume));
    show(MusicVolumeText, percentText(keys::MusicVolume));
    show(EffectsVolumeText, percentText(keys::EffectsVolume));
    show(MouseSensitivityText, percentText(keys::MouseSensitivity));
    show(MouseInvertYText, onOff(settings::read(keys::MouseInvertY) == 1));
    show(InterfaceScaleText, percentText(keys::InterfaceScale));
    const DisplayMode mode = currentMode();
    show(FullscreenText, onOff(mode.fullscreen));
    show(WindowSizeText, std::to_string(mode.width) + " x " + std::to_string(mode.height));
    const KeyMap& map = KeyMap::shared();
    const auto& actions = keyActions();
    // Texts and actions are paired by position: `KeyTexts[i]` shows the i-th entry of
    // `keyActions()`. The shorter of the two lists ends the loop.
    for (size_t i = 0; i < KeyTexts.size() && i < actions.size(); ++i)
        show(KeyTexts[i], map.capturing() == actions[i].action ? "press a key..."
                                                               : map.keysText(actions[i].action));
    // Remembering the version stops `onFrame` from refreshing again until the key map next
    // changes.
    shownKeys_ = map.version();
}

void SettingsPanelController::Lower(std::string name) {
    step(name, -1);
}

void SettingsPanelController::Raise(std::string name) {
    step(name, 1);
}

// Each known setting is written first and applied from the store afterwards, then the texts are
// refreshed. An unknown name changes nothing and only logs.
void SettingsPanelController::step(const std::string& name, int direction) {
    auto volume = [&](const SettingKey& key) {
        // The integer division puts the value on a step of ten: 70 raised is 80, and a stored 75
        // counts as 7, giving 80 when raised and 60 when lowered.
        settings::write(key, (settings::read(key) / 10 + direction) * 10);
        applyStoredVolumes();
    };
    if (name == "MasterVolume") {
        volume(keys::MasterVolume);
    } else if (name == "MusicVolume") {
        volume(keys::MusicVolume);
    } else if (name == "EffectsVolume") {
        volume(keys::EffectsVolume);
    } else if (name == "MouseSensitivity") {
        const int32_t now = settings::read(keys::MouseSensitivity);
        settings::write(keys::MouseSensitivity,
                        stepInList(kSensitivities.data(), kSensitivities.size(), now, direction));
    } else if (name == "MouseInvertY") {
        // With two values the direction does not matter: Lower and Raise both flip the setting.
        settings::write(keys::MouseInvertY, settings::read(keys::MouseInvertY) == 1 ? 0 : 1);
    } else if (name == "InterfaceScale") {
        settings::write(keys::InterfaceScale,
                        (settings::read(keys::InterfaceScale) / 10 + direction) * 10);
        applyStoredInterfaceScale();
    } else if (name == "Fullscreen" || name == "WindowSize") {
        // The full mode is read first, because `changeDisplayMode` takes size and fullscreen
        // together and the part not being changed must keep its value.
        DisplayMode mode = currentMode();
        if (name == "Fullscreen") {
            mode.fullscreen = !mode.fullscreen;
        } else {
            const auto& sizes = windowSizes();
            auto at = std::find(sizes.begin(), sizes.end(), std::pair{mode.width, mode.height});
            // A size not in the list goes to 1280 x 720 whatever the direction. 1920 x 1080 is
            // index 4, so a raise gives index 5, 2560 x 1080. Lowering index 0 gives -1, which the
            // clamp brings back to 0; the index is signed for that reason.
            long i = at == sizes.end() ? 2 : long(at - sizes.begin()) + direction;
            i = std::clamp(i, 0L, long(sizes.size()) - 1);
            mode.width = sizes[size_t(i)].first;
            mode.height = sizes[size_t(i)].second;
            settings::write(keys::WindowWidth, mode.width);
            settings::write(keys::WindowHeight, mode.height);
        }
        settings::write(keys::Fullscreen, mode.fullscreen ? 1 : 0);
        changeDisplayMode(mode);
    } else {
        log::warning("the settings know no setting \"" + name + "\"");
        return;
    }
    refresh();
}

// This only begins the capture and shows the prompt. The key arrives later through the key map,
// whose new version makes `onFrame` refresh the texts.
void SettingsPanelController::Rebind(std::string action) {
    std::optional<KeyAction> a = keyActionNamed(action);
    if (!a) {
        log::warning("the settings know no action \"" + action + "\"");
        return;
    }
    KeyMap::shared().startCapture(*a);
    refresh();
}

// The reset is saved explicitly, so it reaches the store even when no change callback is installed
// on the map. Each default action is stored as 0.
void SettingsPanelController::ResetKeys() {
    KeyMap::shared().resetToDefaults();
    saveKeys();
    refresh();
}

void SettingsPanelController::SoundChanged() {
    if (const Toggle* t = SoundToggle.get()) progress::setSound(t->isOn());
}

// The choice is stored even when no music source is set. Music already playing is left alone, so
// switching on does not start the track over.
void SettingsPanelController::MusicChanged() {
    const Toggle* t = MusicToggle.get();
    if (!t) return;
    progress::setMusic(t->isOn());
    AudioSource* music = MusicSource.get();
    if (!music) return;
    if (!t->isOn())
        music->stop();
    else if (!music->isPlaying())
        music->play();
}

// Both references are optional: with no `ReturnTo`, the panel opens over whatever is showing.
void SettingsPanelController::Open() {
    if (SceneObject* back = ReturnTo.get()) back->setActive(false);
    if (SceneObject* panel = Panel.get()) panel->setActive(true);
}

// The capture is cancelled here as well as in `onDeactivate`, because hiding `Panel` deactivates
// this component only if it sits on or below that object.
void SettingsPanelController::Close() {
    KeyMap::shared().cancelCapture();
    if (SceneObject* panel = Panel.get()) panel->setActive(false);
    if (SceneObject* back = ReturnTo.get()) back->setActive(true);
}

// No field is marked `Required`, which matches the code: each reference is checked for null before
// use. A new field needs the same check or the flag.
void SettingsPanelController::describe(TypeBuilder<SettingsPanelController>& t) {
    t.field("MasterVolumeText", &SettingsPanelController::MasterVolumeText);
    t.field("MusicVolumeText", &SettingsPanelController::MusicVolumeText);
    t.field("EffectsVolumeText", &SettingsPanelController::EffectsVolumeText);
    t.field("MouseSensitivityText", &SettingsPanelController::MouseSensitivityText);
    t.field("MouseInvertYText", &SettingsPanelController::MouseInvertYText);
    t.field("InterfaceScaleText", &SettingsPanelController::InterfaceScaleText);
    t.field("FullscreenText", &SettingsPanelController::FullscreenText);
    t.field("WindowSizeText", &SettingsPanelController::WindowSizeText);
    t.field("DisplayRows", &SettingsPanelController::DisplayRows);
    t.field("KeyTexts", &SettingsPanelController::KeyTexts);
    t.field("SoundToggle", &SettingsPanelController::SoundToggle);
    t.field("MusicToggle", &SettingsPanelController::MusicToggle);
    t.field("MusicSource", &SettingsPanelController::MusicSource);
    t.field("Panel", &SettingsPanelController::Panel);
    t.field("ReturnTo", &SettingsPanelController::ReturnTo);
    t.method("Lower", &SettingsPanelController::Lower);
    t.method("Raise", &SettingsPanelController::Raise);
    t.method("Rebind", &SettingsPanelController::Rebind);
    t.method("ResetKeys", &SettingsPanelController::ResetKeys);
    t.method("SoundChanged", &SettingsPanelController::SoundChanged);
    t.method("MusicChanged", &SettingsPanelController::MusicChanged);
    t.method("Open", &SettingsPanelController::Open);
    t.method("Close", &SettingsPanelController::Close);
}

}  // namespace iron
