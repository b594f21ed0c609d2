// The player's stored settings put into effect.
#include "menus/settings_apply.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"
#include "platform/input/key_map.h"
#include "platform/ui/layout.h"
#include "progress/player_settings.h"

namespace iron {

namespace {
// Stored percentages become factors: 75 gives 0.75. The cast comes before the division, which
// would otherwise drop the fraction and give 0.
float percent(const SettingKey& key) {
    return float(settings::read(key)) / 100.0f;
}
}  // namespace

// The save callback is installed after the keys are loaded, and replaces any callback set before.
void applyStoredSettings() {
    applyStoredVolumes();
    applyStoredInterfaceScale();
    loadStoredKeys();
    KeyMap::shared().onChanged = [] { saveKeys(); };
}

void applyStoredVolumes() {
    Mixer& m = Mixer::shared();
    m.setMasterVolume(percent(keys::MasterVolume));
    m.setMusicVolume(percent(keys::MusicVolume));
    m.setEffectsVolume(percent(keys::EffectsVolume));
}

void applyStoredInterfaceScale() {
    setUiScale(percent(keys::InterfaceScale));
}

void loadStoredKeys() {
    KeyMap& map = KeyMap::shared();
    // Loading is not a change the player made: nothing is written back meanwhile.
    auto saved = std::move(map.onChanged);
    // Moving from the callback need not leave it empty, so it is cleared explicitly before the map
    // is touched.
    map.onChanged = nullptr;
    map.resetToDefaults();
    std::vector<int32_t> taken;
    for (const KeyActionInfo& a : keyActions()) {
        const int32_t code = settings::keyBinding(a.name);
        // 0 means no key of its own is stored, the same value `saveKeys` writes for defaults.
        if (code == 0) continue;
        // The order of `keyActions()` decides a clash: if two actions both store code 30, the
        // earlier one gets it.
        if (std::find(taken.begin(), taken.end(), code) != taken.end()) {
            log::warning("the stored key of \"" + std::string(a.name) +
                         "\" is another action's too; it keeps its default keys");
            continue;
        }
        taken.push_back(code);
        map.rebind(a.action, code);
    }
    map.onChanged = std::move(saved);
}

// Nothing is stored while the map still waits for a key.
void saveKeys() {
    const KeyMap& map = KeyMap::shared();
    if (map.capturing()) return;
    for (const KeyActionInfo& a : keyActions()) {
        const auto& held = map.keysOf(a.action);
        // Only the first key an action holds is stored, and 0 when it holds none.
        const int32_t code = map.isDefault(a.action) || held.empty() ? 0 : held.front();
        if (settings::keyBinding(a.name) != code) settings::setKeyBinding(a.name, code);
    }
}

DisplayMode storedDisplayMode(DisplayMode fallback) {
    DisplayMode m = fallback;
    m.fullscreen = settings::read(keys::Fullscreen, fallback.fullscreen ? 1 : 0) == 1;
    // A stored 1280 x 0 fails the test, so both numbers come from `fallback`.
    const int32_t w = settings::read(keys::WindowWidth), h = settings::read(keys::WindowHeight);
    // Both or neither: a size stored halfway keeps the built-in one.
    if (w >= 200 && h >= 200) m.width = w, m.height = h;
    return m;
}

}  // namespace iron
