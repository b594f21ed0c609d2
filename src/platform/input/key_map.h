// KeyMap: which keyboard keys mean which of the game's actions, with the player's rebinding.
//
// Key codes are SDL's key codes (the letters are their lower-case characters, the rest carry
// bit 30), the numbers the desktop and the browser window hand over and the stored bindings
// hold. The window layer asks the map what a key means; the settings screen rebinds through it:
// `startCapture(action)`, and the next key the window offers (`offerKey`) becomes the action's
// key, Esc cancelling. A gamepad's buttons are fixed (A fire, Y transform, B and Start back).
//
// Main thread only. Process-wide (`KeyMap::shared()`); `resetToDefaults()` also serves tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

enum class KeyAction {
    WalkForward,
    WalkBack,
    WalkLeft,
    WalkRight,
    LookLeft,
    LookRight,
    LookUp,
    LookDown,
    Brake,
    Fire,
    Transform,
    Pause,
    Help,
    Fullscreen,
};
inline constexpr int kKeyActionCount = 14;

namespace keycode {
// SDL's codes for the keys the defaults use (the window layer checks them against SDL's).
inline constexpr int32_t kScancodeBit = 1 << 30;
inline constexpr int32_t Tab = 9, Escape = 27, Space = 32;
inline constexpr int32_t A = 'a', B = 'b', D = 'd', S = 's', T = 't', W = 'w';
inline constexpr int32_t F1 = 58 | kScancodeBit, F11 = 68 | kScancodeBit;
inline constexpr int32_t Right = 79 | kScancodeBit, Left = 80 | kScancodeBit;
inline constexpr int32_t Down = 81 | kScancodeBit, Up = 82 | kScancodeBit;
inline constexpr int32_t LeftCtrl = 224 | kScancodeBit, LeftShift = 225 | kScancodeBit;
}  // namespace keycode

struct KeyActionInfo {
    KeyAction action;
    /// The action's stored name (the settings keep "Key" followed by it).
    std::string_view name;
    /// What the settings screen calls it.
    std::string_view caption;
    /// The keys it has until the player rebinds it (0: no second key).
    std::array<int32_t, 2> defaults;
};

/// Every action in the order the settings screen lists them.
const std::array<KeyActionInfo, kKeyActionCount>& keyActions();
const KeyActionInfo& keyActionInfo(KeyAction action);
/// The action called `name` ("Fire"), or nothing.
std::optional<KeyAction> keyActionNamed(std::string_view name);

class KeyMap {
  public:
    static KeyMap& shared();

    /// The keys that mean `action` now (one or two).
    const std::vector<int32_t>& keysOf(KeyAction action) const;
    /// The action `key` means, or nothing.
    std::optional<KeyAction> actionOf(int32_t key) const;
    /// The player's key for `action`: from then on only `key` means it. An action that had
    /// `key` takes `action`'s former first key instead, so no key means two actions and no
    /// action is left without one. Refuses (false) a code that is not a key.
    bool rebind(KeyAction action, int32_t key);
    /// Every action back to its default keys.
    void resetToDefaults();
    /// The action has the keys it came with.
    bool isDefault(KeyAction action) const;

    /// The next key offered goes to `action` (Esc cancels); presses meanwhile do nothing else.
    void startCapture(KeyAction action);
    void cancelCapture();
    std::optional<KeyAction> capturing() const { return capturing_; }
    /// The window hands each pressed key here first: true when the map took it (a capture was
    /// waiting), so it means nothing else.
    bool offerKey(int32_t key);

    /// Grows with every change, a capture's start and end included (screens redraw on it).
    uint64_t version() const { return version_; }
    /// Called after every change (a rebinding, a reset), so the player's choice can be saved.
    std::function<void()> onChanged;
    /// What a key is called on screen; the window layer sets SDL's names. Without one, letters
    /// and digits show as themselves and other keys by number.
    std::function<std::string(int32_t)> keyNamer;
    std::string keyName(int32_t key) const;
    /// The keys of `action` as the settings screen shows them ("W", "Space / Left Ctrl").
    std::string keysText(KeyAction action) const;

  private:
    KeyMap();
    void changed();
    std::array<std::vector<int32_t>, kKeyActionCount> keys_;
    std::optional<KeyAction> capturing_;
    uint64_t version_ = 1;
};

}  // namespace iron
