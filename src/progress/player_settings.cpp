// The player's settings: checked reads and writes of their stored keys.
#include "progress/player_settings.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace iron::settings {

namespace {

// Reads and writes integer settings in the shared store, holding them to their key's range. A
// stored value outside the range stays in the store, and the caller gets the fallback, itself
// clamped; writes clamp before storing.
int32_t readChecked(std::string_view name, int32_t fallback, int32_t min, int32_t max) {
    const int32_t stored = PrefsStore::shared().read(name, fallback);
    if (stored >= min && stored <= max) return stored;
    // Once per key and value: a read every frame must not fill the log.
    static std::set<std::pair<std::string, int32_t>> reported;
    // emplace succeeds only for a new pair, so another bad value under the same key is logged too.
    if (reported.emplace(std::string(name), stored).second)
        log::warning("the stored \"" + std::string(name) + "\" of " + std::to_string(stored) +
                     " lies outside " + std::to_string(min) + " to " + std::to_string(max) +
                     "; using " + std::to_string(fallback));
    return std::clamp(fallback, min, max);
}

}  // namespace

int32_t read(const SettingKey& key, int32_t fallback) {
    return readChecked(key.name, fallback, key.min, key.max);
}

void write(const SettingKey& key, int32_t value) {
    // With a range of 0 to 10, 15 is stored as 10, which a later read accepts without a warning.
    PrefsStore::shared().write(key.name, std::clamp(value, key.min, key.max));
}

namespace {
std::string keyBindingKey(std::string_view action) {
    // The key's name is a prefix: each action gets its own entry, while all share one fallback and
    // range.
    return std::string(keys::KeyBinding.name) + std::string(action);
}
}  // namespace

int32_t keyBinding(std::string_view action) {
    const SettingKey& k = keys::KeyBinding;
    return readChecked(keyBindingKey(action), k.fallback, k.min, k.max);
}

void setKeyBinding(std::string_view action, int32_t code) {
    const SettingKey& k = keys::KeyBinding;
    PrefsStore::shared().write(keyBindingKey(action), std::clamp(code, k.min, k.max));
}

}  // namespace iron::settings
