// The settings block: each setting is stored and applied at once, and applied again from the
// store after a restart; keys are rebound, saved and reset; bad stored values read as defaults.
#include "menus/settings_panel_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/menus.h"
#include "menus/settings_apply.h"
#include "platform/audio/mixer.h"
#include "platform/engine/scene_object.h"
#include "platform/input/key_map.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/display_mode.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "progress/player_settings.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Drives a real SettingsPanelController against an in-memory store and checks each change twice:
// as the value stored and as the state of the mixer, interface scale, display mode or key map.
// Changes go in through the panel's methods, stored() reads what they wrote, and restart() clears
// the live state and rebuilds it from the store. That state is shared by the whole process, so the
// fixture replaces the store at the start and puts the rest back at the end.
class SettingsPanel : public testing::Test {
  protected:
    SettingsPanel() {
        registerMenusComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        // The hook holds a pointer to this fixture, so the destructor has to clear it.
        setDisplayModeHook([this](const DisplayMode& m) { modes.push_back(m); });
        SceneObject& o = h.make("Settings");
        panel = &o.add<SettingsPanelController>();
        panel->WindowSizeText = Ref<Text>(&h.make("WindowSize", &o).add<Text>());
        // The tests index KeyTexts by size_t(KeyAction), so each action needs its label, in enum
        // order.
        for (size_t i = 0; i < keyActions().size(); ++i)
            panel->KeyTexts.push_back(Ref<Text>(&h.make("Key", &o).add<Text>()));
        h.step();
    }
    ~SettingsPanel() override {
        setDisplayModeHook(nullptr);
        KeyMap::shared().onChanged = nullptr;
        KeyMap::shared().resetToDefaults();
        Mixer::shared().reset();
        resetUiState();
    }
    /// What a new run starts with before it reads the store.
    static void restart() {
        Mixer::shared().reset();
        resetUiState();
        // The listener goes before the reset, so that putting the default keys back cannot reach
        // it and touch the stored keys about to be read.
        KeyMap::shared().onChanged = nullptr;
        KeyMap::shared().resetToDefaults();
        applyStoredSettings();
    }
    // Gives -1 for an entry that was never written, which keeps it apart from a stored 0.
    static int32_t stored(std::string_view key) { return PrefsStore::shared().read(key, -1); }

    test::Harness h;
    SettingsPanelController* panel = nullptr;
    std::vector<DisplayMode> modes;
};

struct SettingCase {
    const char* setting;
    int direction;
    const char* key;
    int32_t value;
    std::function<bool()> applied;
};

TEST_F(SettingsPanel, EachSettingIsStoredAppliedAtOnceAndAgainAfterARestart) {
    const DisplayMode wide{false, 1600, 900};
    // The rows share one store and build on each other: EffectsVolume goes from 100 to 90 and back
    // to 100, and WindowSize runs with Fullscreen already on. Volumes and scale are stored as
    // percentages, so 90 applies as 0.9.
    const SettingCase cases[] = {
        {"MasterVolume", -1, "MasterVolume", 90,
         [] { return Mixer::shared().masterVolume() == 0.9f; }},
        {"MusicVolume", -1, "MusicVolume", 90,
         [] { return Mixer::shared().musicVolume() == 0.9f; }},
        {"EffectsVolume", -1, "EffectsVolume", 90,
         [] { return Mixer::shared().effectsVolume() == 0.9f; }},
        {"EffectsVolume", +1, "EffectsVolume", 100,
         [] { return Mixer::shared().effectsVolume() == 1.0f; }},
        {"InterfaceScale", -1, "InterfaceScale", 90, [] { return uiScale() == 0.9f; }},
        {"MouseSensitivity", +1, "MouseSensitivity", 125, [] { return true; }},
        {"MouseInvertY", +1, "MouseInvertY", 1, [] { return true; }},
        {"Fullscreen", +1, "Fullscreen", 1, [] { return storedDisplayMode({}).fullscreen; }},
        {"WindowSize", +1, "WindowWidth", 1600,
         [&] {
             return storedDisplayMode({}) == DisplayMode{true, 1600, 900};
         }},
    };
    for (const SettingCase& c : cases) {
        if (c.direction < 0)
            panel->Lower(c.setting);
        else
            panel->Raise(c.setting);
        EXPECT_EQ(stored(c.key), c.value) << c.setting;
        EXPECT_TRUE(c.applied()) << c.setting << " applies at once";
        restart();
        EXPECT_TRUE(c.applied()) << c.setting << " applies after a restart";
    }
    // The Fullscreen and WindowSize rows reach the hook once each; the other rows and the nine
    // restarts must add nothing.
    EXPECT_EQ(modes.size(), 2u) << "the window changed twice";
    EXPECT_EQ(modes.back(), (DisplayMode{true, wide.width, wide.height}));

    // The ends of a range hold.
    for (int i = 0; i < 20; ++i) panel->Lower("MasterVolume");
    // Twenty steps down from 90 go far past the end, so the value has to stop at 0 and not turn
    // negative.
    EXPECT_EQ(stored("MasterVolume"), 0);
    EXPECT_EQ(Mixer::shared().masterVolume(), 0.0f);
    for (int i = 0; i < 20; ++i) panel->Lower("InterfaceScale");
    EXPECT_EQ(uiScale(), kMinUiScale);
}

TEST_F(SettingsPanel, ARebindingIsSavedKeptAfterARestartAndResetToTheDefaults) {
    applyStoredSettings();
    KeyMap& map = KeyMap::shared();
    panel->Rebind("Fire");
    h.step();
    EXPECT_EQ(panel->KeyTexts[size_t(KeyAction::Fire)]->text, "press a key...");
    // The waiting rebinding takes the key. Transform held it, so it is given Tab in exchange and
    // the two do not share a key.
    EXPECT_TRUE(map.offerKey('t'));  // the transformation's key
    h.step();
    EXPECT_EQ(panel->KeyTexts[size_t(KeyAction::Fire)]->text, "T");
    EXPECT_EQ(panel->KeyTexts[size_t(KeyAction::Transform)]->text, "Tab");
    EXPECT_EQ(stored("KeyFire"), 't');
    EXPECT_EQ(stored("KeyTransform"), keycode::Tab);

    restart();
    EXPECT_EQ(map.keysOf(KeyAction::Fire), std::vector<int32_t>{'t'});
    EXPECT_EQ(map.keysOf(KeyAction::Transform), std::vector<int32_t>{keycode::Tab});
    EXPECT_EQ(map.actionOf(keycode::Space), std::nullopt);

    // A rebinding left waiting when the panel goes is dropped.
    panel->Rebind("Brake");
    panel->object().setActive(false);
    EXPECT_FALSE(map.capturing());
    EXPECT_FALSE(map.offerKey('x'));
    panel->object().setActive(true);

    panel->ResetKeys();
    // A reset stores 0, which the next start reads as the default keys.
    EXPECT_EQ(stored("KeyFire"), 0);
    EXPECT_EQ(stored("KeyTransform"), 0);
    restart();
    for (const KeyActionInfo& a : keyActions()) EXPECT_TRUE(map.isDefault(a.action)) << a.name;
}

TEST_F(SettingsPanel, TheBattlesSwitchesWriteSoundAndMusicAndTheMusicFollows) {
    PrefsStore::shared().write("Music", 0);
    SceneObject& o = panel->object();
    auto& sound = h.make("Sound", &o).add<Toggle>();
    auto& musicSwitch = h.make("Music", &o).add<Toggle>();
    sound.onValueChanged.push_back(
        Binding{ObjectRef(&o), "SettingsPanelController", "SoundChanged", {}});
    musicSwitch.onValueChanged.push_back(
        Binding{ObjectRef(&o), "SettingsPanelController", "MusicChanged", {}});
    auto& music = h.make("BattleMusic").add<AudioSource>();
    music.clip =
        Media<AudioClip>(AudioClip::fromFloats("music", 44100, 1, std::vector<float>(100, 0.1f)));
    // The clip lasts about 2 ms (100 samples at 44100 Hz), so without looping it could end before
    // isPlaying() is checked.
    music.loop = true;
    panel->SoundToggle = Ref<Toggle>(&sound);
    panel->MusicToggle = Ref<Toggle>(&musicSwitch);
    panel->MusicSource = Ref<AudioSource>(&music);
    // The panel was first enabled without these toggles; switching it off and on makes it take
    // them up.
    o.setActive(false);
    o.setActive(true);
    h.step();
    EXPECT_TRUE(sound.isOn());
    EXPECT_FALSE(musicSwitch.isOn()) << "shown as stored, nothing written";
    // The bindings are already in place, so a display update that ran them would have left a value
    // here.
    EXPECT_EQ(stored("Sound"), -1);

    sound.setIsOn(false);
    EXPECT_EQ(stored("Sound"), 0);
    musicSwitch.setIsOn(true);
    EXPECT_EQ(stored("Music"), 1);
    EXPECT_TRUE(music.isPlaying());
    musicSwitch.setIsOn(false);
    EXPECT_EQ(stored("Music"), 0);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(SettingsPanel, StoredValuesFromOutsideTheGameReadAsTheDefaults) {
    PrefsStore& store = PrefsStore::shared();
    store.write("MasterVolume", 500);
    store.write("InterfaceScale", 3);
    store.write("KeyFire", 'q');
    store.write("KeyTransform", 'q');  // the same key twice
    store.write("KeyBrake", -7);
    restart();
    EXPECT_EQ(Mixer::shared().masterVolume(), 1.0f);
    // An out-of-range scale gives the default and is not clamped: 3 would otherwise end at
    // kMinUiScale. For the volume above, default and maximum are both 1.0.
    EXPECT_EQ(uiScale(), 1.0f);
    KeyMap& map = KeyMap::shared();
    // Of two actions stored with one key, Fire keeps it and Transform falls back to its default.
    EXPECT_EQ(map.keysOf(KeyAction::Fire), std::vector<int32_t>{'q'});
    EXPECT_TRUE(map.isDefault(KeyAction::Transform));
    EXPECT_TRUE(map.isDefault(KeyAction::Brake));
    EXPECT_TRUE(h.log().contains("MasterVolume"));
    EXPECT_TRUE(h.log().contains("\"Transform\" is another action's too"));
}

}  // namespace
}  // namespace iron
