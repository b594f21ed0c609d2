// The key map: rebinding takes a key from the action that had it, a capture takes the next key
// (Esc keeps the old one), and a reset brings every default back.
#include "platform/input/key_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace iron {
namespace {

using Keys = std::vector<int32_t>;
using namespace keycode;

class KeyMapTest : public testing::Test {
  protected:
    KeyMapTest() { map.resetToDefaults(); }
    ~KeyMapTest() override {
        map.onChanged = nullptr;
        map.resetToDefaults();
    }
    KeyMap& map = KeyMap::shared();
};

TEST_F(KeyMapTest, EveryDefaultKeyMeansOneActionAndEveryActionHasOne) {
    std::vector<int32_t> seen;
    for (const KeyActionInfo& a : keyActions()) {
        ASSERT_FALSE(map.keysOf(a.action).empty()) << a.name;
        for (int32_t k : map.keysOf(a.action)) {
            EXPECT_EQ(map.actionOf(k), a.action) << a.name;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), k), 0) << a.name;
            seen.push_back(k);
        }
        EXPECT_EQ(keyActionNamed(a.name), a.action);
    }
}

struct RebindCase {
    const char* what;
    KeyAction action;
    int32_t key;
    Keys mine;
    KeyAction other;
    Keys theirs;
};

TEST_F(KeyMapTest, RebindingTakesTheKeyFromTheActionThatHadIt) {
    const RebindCase cases[] = {
        {"a free key", KeyAction::Fire, 'f', {'f'}, KeyAction::Transform, {T, Tab}},
        {"a one-key action's key: it gets the former key",
         KeyAction::WalkForward,
         S,
         {S},
         KeyAction::WalkBack,
         {W}},
        {"one of two keys: the other stays",
         KeyAction::Transform,
         Space,
         {Space},
         KeyAction::Fire,
         {LeftCtrl}},
        {"its own key: nothing else changes",
         KeyAction::Brake,
         B,
         {B},
         KeyAction::Fire,
         {Space, LeftCtrl}},
    };
    for (const RebindCase& c : cases) {
        map.resetToDefaults();
        EXPECT_TRUE(map.rebind(c.action, c.key)) << c.what;
        EXPECT_EQ(map.keysOf(c.action), c.mine) << c.what;
        EXPECT_EQ(map.keysOf(c.other), c.theirs) << c.what;
        EXPECT_EQ(map.actionOf(c.key), c.action) << c.what;
    }
    EXPECT_FALSE(map.rebind(KeyAction::Fire, 0)) << "not a key";
}

TEST_F(KeyMapTest, ACaptureTakesTheNextKeyEscKeepsTheOldOneAndResetBringsBackTheDefaults) {
    int changes = 0;
    map.onChanged = [&] { ++changes; };
    EXPECT_FALSE(map.offerKey('f')) << "no capture waits: the key means what it means";

    map.startCapture(KeyAction::Fire);
    EXPECT_EQ(map.capturing(), KeyAction::Fire);
    EXPECT_TRUE(map.offerKey('f'));
    EXPECT_FALSE(map.capturing());
    EXPECT_EQ(map.keysOf(KeyAction::Fire), Keys{'f'});
    EXPECT_FALSE(map.isDefault(KeyAction::Fire));

    map.startCapture(KeyAction::Fire);
    EXPECT_TRUE(map.offerKey(Escape)) << "taken, so it does not also pause";
    EXPECT_EQ(map.keysOf(KeyAction::Fire), Keys{'f'});
    EXPECT_EQ(map.actionOf(Escape), KeyAction::Pause);

    map.resetToDefaults();
    for (const KeyActionInfo& a : keyActions()) EXPECT_TRUE(map.isDefault(a.action)) << a.name;
    EXPECT_EQ(map.actionOf('f'), std::nullopt);
    EXPECT_GE(changes, 5) << "each change is told, so it can be saved";
}

TEST_F(KeyMapTest, KeysShowByName) {
    map.keyNamer = nullptr;
    EXPECT_EQ(map.keysText(KeyAction::WalkForward), "W");
    EXPECT_EQ(map.keysText(KeyAction::Pause), "Escape");
    map.keyNamer = [](int32_t k) {
        return k == LeftCtrl ? std::string("Left Ctrl") : std::string();
    };
    EXPECT_EQ(map.keysText(KeyAction::Fire), "Space / Left Ctrl");
    map.keyNamer = nullptr;
}

}  // namespace
}  // namespace iron
