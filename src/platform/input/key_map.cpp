// KeyMap: the default keys of every action and the player's rebinding of them.
#include "platform/input/key_map.h"

#include <algorithm>

namespace iron {

namespace {

using namespace keycode;

// Rows must stay in the order of `KeyAction`: `keyActionInfo` uses the enum value as the row
// number, and `keys_` is indexed by the same value.
const std::array<KeyActionInfo, kKeyActionCount> kActions{{
    {KeyAction::WalkForward, "Forward", "Forward", {W, 0}},
    {KeyAction::WalkBack, "Backward", "Backward", {S, 0}},
    {KeyAction::WalkLeft, "Left", "Left", {A, 0}},
    {KeyAction::WalkRight, "Right", "Right", {D, 0}},
    {KeyAction::LookLeft, "LookLeft", "Look left", {Left, 0}},
    {KeyAction::LookRight, "LookRight", "Look right", {Right, 0}},
    {KeyAction::LookUp, "LookUp", "Look up", {Up, 0}},
    {KeyAction::LookDown, "LookDown", "Look down", {Down, 0}},
    {KeyAction::Brake, "Brake", "Brake", {LeftShift, B}},
    {KeyAction::Fire, "Fire", "Fire", {Space, LeftCtrl}},
    {KeyAction::Transform, "Transform", "Transform", {T, Tab}},
    {KeyAction::Pause, "Pause", "Pause / back", {Escape, 0}},
    {KeyAction::Help, "Help", "Help", {F1, 0}},
    {KeyAction::Fullscreen, "Fullscreen", "Fullscreen", {F11, 0}},
}};

size_t indexOf(KeyAction a) {
    return size_t(a);
}

}  // namespace

const std::array<KeyActionInfo, kKeyActionCount>& keyActions() {
    return kActions;
}

const KeyActionInfo& keyActionInfo(KeyAction action) {
    return kActions[indexOf(action)];
}

// The match is exact, including case.
std::optional<KeyAction> keyActionNamed(std::string_view name) {
    for (const KeyActionInfo& i : kActions)
        if (i.name == name) return i.action;
    return std::nullopt;
}

KeyMap::KeyMap() {
    resetToDefaults();
}

KeyMap& KeyMap::shared() {
    static KeyMap map;
    return map;
}

const std::vector<int32_t>& KeyMap::keysOf(KeyAction action) const {
    return keys_[indexOf(action)];
}

// No two actions share a key, in the defaults or after `rebind`, so the first match is the only
// one.
std::optional<KeyAction> KeyMap::actionOf(int32_t key) const {
    for (const KeyActionInfo& i : kActions) {
        const auto& k = keys_[indexOf(i.action)];
        if (std::find(k.begin(), k.end(), key) != k.end()) return i.action;
    }
    return std::nullopt;
}

bool KeyMap::rebind(KeyAction action, int32_t key) {
    if (key <= 0) return false;
    auto& mine = keys_[indexOf(action)];
    // Only an action whose sole key is `key` is left as it is. Fire, with Space and Left Ctrl,
    // rebound to Space goes on and loses Left Ctrl.
    if (mine.size() == 1 && mine[0] == key) return true;
    // Read before `mine` is overwritten, for the swap below.
    const int32_t former = mine.empty() ? 0 : mine[0];
    // `other` can be `action` itself, when `key` is its second key; then there is nobody to take
    // the key from.
    if (auto other = actionOf(key); other && *other != action) {
        auto& theirs = keys_[indexOf(*other)];
        // From the defaults, giving S to WalkForward empties WalkBack, which then gets W. Giving B
        // to WalkForward leaves Brake with Left Shift, and W means nothing.
        theirs.erase(std::remove(theirs.begin(), theirs.end(), key), theirs.end());
        // A second key of their own stays; an action left with none takes the swapped one.
        if (theirs.empty() && former) theirs.push_back(former);
    }
    mine = {key};
    changed();
    return true;
}

void KeyMap::resetToDefaults() {
    for (const KeyActionInfo& i : kActions) {
        auto& k = keys_[indexOf(i.action)];
        k.clear();
        for (int32_t d : i.defaults)
            if (d) k.push_back(d);
    }
    // A reset also ends a waiting capture, and the single `changed()` call comes when all the
    // actions are restored.
    capturing_.reset();
    changed();
}

bool KeyMap::isDefault(KeyAction action) const {
    const KeyActionInfo& i = keyActionInfo(action);
    std::vector<int32_t> d;
    for (int32_t k : i.defaults)
        if (k) d.push_back(k);
    // Order and number both count: Brake with Left Shift alone is not at its default, which is
    // Left Shift, then B.
    return keys_[indexOf(action)] == d;
}

void KeyMap::startCapture(KeyAction action) {
    // A capture already waiting for another action is replaced.
    capturing_ = action;
    changed();
}

void KeyMap::cancelCapture() {
    if (!capturing_) return;
    capturing_.reset();
    changed();
}

bool KeyMap::offerKey(int32_t key) {
    if (!capturing_) return false;
    const KeyAction action = *capturing_;
    // Ended before `rebind` runs, so a listener called from there no longer sees a capture
    // waiting.
    capturing_.reset();
    // Escape is not passed to `rebind`, so it cannot be assigned this way. For Escape or a refused
    // code `changed()` is called here, since `rebind` has not done so. The key counts as taken in
    // either case.
    if (key == keycode::Escape || !rebind(action, key)) changed();
    return true;
}

void KeyMap::changed() {
    // Raised before the callback, so a listener reads the new version.
    ++version_;
    if (onChanged) onChanged();
}

std::string KeyMap::keyName(int32_t key) const {
    using namespace keycode;
    if (keyNamer) {
        std::string n = keyNamer(key);
        // An empty name from `keyNamer` falls through to the built-in names.
        if (!n.empty()) return n;
    }
    if (key >= 'a' && key <= 'z') return std::string(1, char(key - 'a' + 'A'));
    if (key >= '0' && key <= '9') return std::string(1, char(key));
    // The defaults' names, as SDL gives them.
    static const std::pair<int32_t, const char*> kNames[] = {
        {Space, "Space"}, {Escape, "Escape"}, {Tab, "Tab"},           {Left, "Left"},
        {Right, "Right"}, {Up, "Up"},         {Down, "Down"},         {LeftShift, "Left Shift"},
        {F1, "F1"},       {F11, "F11"},       {LeftCtrl, "Left Ctrl"}};
    for (const auto& [code, name] : kNames)
        if (code == key) return name;
    return "key " + std::to_string(key);
}

std::string KeyMap::keysText(KeyAction action) const {
    std::string out;
    for (int32_t k : keysOf(action)) {
        if (!out.empty()) out += " / ";
        out += keyName(k);
    }
    // An action with no keys shows as a dash.
    return out.empty() ? "-" : out;
}

}  // namespace iron
