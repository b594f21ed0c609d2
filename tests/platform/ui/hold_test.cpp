// Fingers on buttons: each finger holds what it came down on until it lifts or slides off; a
// hold control (a button with release handlers) acts while it is held.
#include <functional>

#include "ui_fixture.h"

namespace iron::test {
namespace {

class HoldTest : public UiTest {
  public:
    /// A hold control that notes "NAME down" and "NAME up" on the probe.
    Button& pad(const std::string& name, Vec3 position) {
        Button& b = button(name, position, {100, 100, 0});
        b.onPress = {Binding{ObjectRef(probe->object()), "UiProbe", "note", name + " down"}};
        b.onRelease = {Binding{ObjectRef(probe->object()), "UiProbe", "note", name + " up"}};
        return b;
    }
    std::vector<std::string> calls() {
        h.step();
        auto out = probe->calls;
        probe->calls.clear();
        return out;
    }
    using Calls = std::vector<std::string>;
};

// On the 1280 x 720 reference screen a widget at canvas position (x, y) has its centre at
// (640 + x, 360 + y).
const Vec2 kGo{440, 160}, kRev{440, 40}, kFire{1040, 160}, kSky{640, 600};

TEST_F(HoldTest, AHoldControlActsFromTheFingerDownToTheFingerUp) {
    Button& go = pad("go", {-200, -200, 0});
    ui().touchDown(1, kGo);
    EXPECT_EQ(calls(), Calls{"go down"});
    EXPECT_TRUE(go.isHeld());
    EXPECT_EQ(go.look(), ButtonLook::Pressed);
    h.stepSeconds(1);  // held, not tapped: nothing happens while the finger stays
    EXPECT_EQ(calls(), Calls{});
    ui().touchMove(1, kGo + Vec2(30, 30));  // moving within the button keeps it held
    EXPECT_EQ(calls(), Calls{});
    ui().touchUp(1);
    EXPECT_EQ(calls(), Calls{"go up"});
    EXPECT_FALSE(go.isHeld());
    EXPECT_EQ(go.look(), ButtonLook::Normal);
}

TEST_F(HoldTest, SlidingOffReleasesAndSlidingOntoAnotherHoldControlPressesIt) {
    pad("go", {-200, -200, 0});
    pad("rev", {-200, -320, 0});
    button("fire", {400, -200, 0}, {100, 100, 0});
    ui().touchDown(1, kGo);
    ui().touchMove(1, kRev);  // the thumb rocks from GO to REV
    EXPECT_EQ(calls(), (Calls{"go down", "go up", "rev down"}));
    ui().touchMove(1, kSky);  // off every control
    EXPECT_EQ(calls(), Calls{"rev up"});
    ui().touchMove(1, kGo);  // a finger that has let go does not take hold again
    ui().touchUp(1);
    EXPECT_EQ(calls(), Calls{});
    // A finger from a plain button never presses a hold control by sliding onto it.
    ui().touchDown(2, kFire);
    ui().touchMove(2, kGo);
    ui().touchUp(2);
    EXPECT_EQ(calls(), Calls{"fire"});
}

TEST_F(HoldTest, FingersAreFollowedEachByItsOwnId) {
    Button& go = pad("go", {-200, -200, 0});
    Button& fire = button("fire", {400, -200, 0}, {100, 100, 0});
    ui().touchDown(1, kGo);
    ui().touchDown(2, kFire);  // FIRE while GO is held
    EXPECT_EQ(calls(), (Calls{"go down", "fire"}));
    EXPECT_EQ(ui().heldBy(2), &fire);
    ui().touchUp(2);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_TRUE(go.isHeld()) << "lifting the FIRE finger leaves GO held";
    // A second finger on the held control: released only when the last one lets go.
    ui().touchDown(3, kGo + Vec2(20, 0));
    ui().touchUp(1);
    EXPECT_EQ(calls(), Calls{"go down"});
    ui().touchUp(3);
    EXPECT_EQ(calls(), Calls{"go up"});
    // A finger that comes down again without an up in between has lifted first.
    ui().touchDown(4, kGo);
    ui().touchDown(4, kSky);
    EXPECT_EQ(calls(), (Calls{"go down", "go up"}));
}

TEST_F(HoldTest, AHeldControlThatDisappearsIsReleased) {
    struct Case {
        const char* what;
        std::function<void(Button&)> change;
    };
    const Case cases[] = {
        {"hidden", [](Button& b) { b.object().setActive(false); }},
        {"its parent hidden", [](Button& b) { b.object().parent()->setActive(false); }},
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"disabled", [](Button& b) { b.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        auto& group = widget(std::string("group ") + c.what, {}, {1280, 720, 0});
        Button& go = pad("go", {-200, -200, 0});
        go.object().setParent(&group, false);
        ui().touchDown(1, kGo);
        EXPECT_EQ(calls(), Calls{"go down"}) << c.what;
        c.change(go);
        EXPECT_EQ(calls(), Calls{"go up"}) << c.what << ": the drive must not stay on";
        ui().touchUp(1);
        EXPECT_EQ(calls(), Calls{}) << c.what;
        h.scene().remove(group);
        h.step();
    }
}

TEST_F(HoldTest, ReleasingEveryFingerLetsGoOfEverything) {
    pad("go", {-200, -200, 0});
    pad("rev", {-200, -320, 0});
    ui().touchDown(1, kGo);
    ui().touchDown(2, kRev);
    ui().releaseAllTouches();
    EXPECT_EQ(calls(), (Calls{"go down", "rev down", "go up", "rev up"}));
}

}  // namespace
}  // namespace iron::test
