// The player's settings: the stored keys of the settings screen, with their ranges and checked
// reads and writes.
//
// Our own keys, in a table of their own beside the progress keys of saved_progress.h: those are
// the game's hand-over between its scenes; these only say how the player likes to play. Each
// read goes to the store; a stored value outside its range reads as the default, with a warning
// line once per value (it can only come from outside the game). Writes keep to the range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/saved_progress.h"

namespace iron {

/// A stored setting: its key, default and range.
struct SettingKey {
    std::string_view name;
    int32_t fallback;
    int32_t min, max;
};

namespace keys {
// Volumes in percent: everything, then music and everything else on top of it.
inline constexpr SettingKey MasterVolume{"MasterVolume", 100, 0, 100};
inline constexpr SettingKey MusicVolume{"MusicVolume", 100, 0, 100};
inline constexpr SettingKey EffectsVolume{"EffectsVolume", 100, 0, 100};
// Mouse look: percent of the camera's turn per pixel; 1 turns the view down when dragging up.
// The camera's own designer fields give what a read returns while they were never written.
inline constexpr SettingKey MouseSensitivity{"MouseSensitivity", 100, 10, 1000};
inline constexpr SettingKey MouseInvertY{"MouseInvertY", 0, 0, 1};
// The interface's size in percent of its laid-out size.
inline constexpr SettingKey InterfaceScale{"InterfaceScale", 100, 50, 100};
// The desktop window: fullscreen (1) and its size in points (0: the built-in 1280 x 720).
inline constexpr SettingKey Fullscreen{"Fullscreen", 0, 0, 1};
inline constexpr SettingKey WindowWidth{"WindowWidth", 0, 0, 8192};
inline constexpr SettingKey WindowHeight{"WindowHeight", 0, 0, 8192};
// The player's key for an action: "Key" followed by the action's name ("KeyFire"), holding
// the key's code; 0 or never written: the action's default keys.
inline constexpr SettingKey KeyBinding{"Key", 0, 0, INT32_MAX};
}  // namespace keys

namespace settings {

/// The stored value, or the default when it was never written or lies outside the range.
int32_t read(const SettingKey& key, int32_t fallback);
inline int32_t read(const SettingKey& key) {
    return read(key, key.fallback);
}
/// Writes `value` kept to the key's range.
void write(const SettingKey& key, int32_t value);
/// The player's key code for the action called `action` (0: its default keys).
int32_t keyBinding(std::string_view action);
void setKeyBinding(std::string_view action, int32_t code);

}  // namespace settings
}  // namespace iron
