// Device mapping without a display: SDL-shaped events fed to the desktop input source.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/input/touch_axes.h"
#include "platform/ui/ui.h"
#include "platform/window/desktop_input.h"
#include "platform/window/sdl_events.h"
#include "testkit/harness.h"

namespace iron {
namespace {

using test::fingerEvent;
using test::keyEvent;
using test::mouseEvent;

// Feeds made-up SDL events to DesktopInput and checks what reaches the joystick, the buttons, the
// look drag and the drive callback. The fixture builds a canvas with a joystick at the bottom left
// and a fire button at the bottom right. A test hands events to the input source, steps the
// harness so that they take effect, and then reads the results. Button presses and releases show
// up as counts in a Counter component, which the buttons reach through bindings.
struct Counter : Component {
    int presses = 0;
    int releases = 0;
    void Hit() { ++presses; }
    void Lift() { ++releases; }
};

struct DesktopFixture : ::testing::Test {
    test::Harness h;
    InputSystem* input = nullptr;
    DesktopInput* desktop = nullptr;
    Joystick* stick = nullptr;
    Counter* counter = nullptr;

    void SetUp() override {
        registerUiComponents();
        registerInputComponents();
        resetInputState();
        // Bindings refer to the component and its methods by text, so the names used in them must
        // match the ones registered here.
        registry().add<Counter>("Counter", [](TypeBuilder<Counter>& t) {
            t.method("Hit", &Counter::Hit);
            t.method("Lift", &Counter::Lift);
        });
        setUiScreenSize({1280, 720});
        auto& canvas = h.make("Canvas");
        canvas.add<Canvas>();
        auto& stickObj = h.make("Joystick", &canvas);
        auto& r = stickObj.add<UiRect>();
        // Both anchors on one corner make the position an offset from the bottom-left. The centre
        // is 150 px in and 150 px up, which is (150, 570) in window coordinates.
        r.anchorMin = r.anchorMax = {0, 0, 0};
        r.size = {200, 200, 0};
        r.setLocalPosition({150, 150, 0});
        stick = &stickObj.add<Joystick>();
        auto& fire = h.make("TankFireButton", &canvas);
        auto& fr = fire.add<UiRect>();
        fr.anchorMin = fr.anchorMax = {1, 0, 0};
        // Measured from the bottom-right corner: 1280 - 100 = 1180 across and 100 up, so window
        // point (1180, 620).
        fr.setLocalPosition({-100, 100, 0});
        auto& b = fire.add<Button>();
        auto& target = h.make("Target");
        counter = &target.add<Counter>();
        b.onPress.push_back(Binding{ObjectRef(&target), "Counter", "Hit", {}});
        input_ = std::make_unique<InputSystem>(h.engine());
        input = input_.get();
        // The input system owns the source; this pointer is valid only until TearDown resets the
        // system.
        desktop = &input->add(std::make_unique<DesktopInput>());
        // Both sizes equal the UI screen size, so a window pixel is a UI unit and only the y
        // direction differs.
        desktop->setSurface({1280, 720}, {1280, 720});
    }
    // Goes before the harness, whose engine the input system was built with.
    void TearDown() override { input_.reset(); }
    std::unique_ptr<InputSystem> input_;
};

TEST_F(DesktopFixture, WalkingKeysDeflectTheShownJoystickAndLetGo) {
    desktop->handle(keyEvent(SDLK_w, true));
    desktop->handle(keyEvent(SDLK_d, true));
    h.step();
    Vec2 v = stick->inputVector();
    EXPECT_GT(v.x, 0.5f);
    EXPECT_GT(v.y, 0.5f);
    // Two full deflections at right angles would have length 1.41, so this checks that a diagonal
    // is held to the unit circle. The small margin allows for rounding.
    EXPECT_LE(v.length(), 1.0f + 1e-5f);
    desktop->handle(keyEvent(SDLK_w, false));
    desktop->handle(keyEvent(SDLK_d, false));
    h.step();
    EXPECT_TRUE(stick->inputVector() == Vec2());
}

TEST_F(DesktopFixture, SpacePressesTheShownFireButtonOncePerKeyPress) {
    desktop->handle(keyEvent(SDLK_SPACE, true));
    // The key stays down over both frames, so a press repeated by holding would make the count 2.
    h.step(2);
    EXPECT_EQ(counter->presses, 1);
    desktop->handle(keyEvent(SDLK_SPACE, false));
    h.scene().find("TankFireButton")->setActive(false);
    desktop->handle(keyEvent(SDLK_SPACE, true));
    h.step(2);
    EXPECT_EQ(counter->presses, 1) << "a hidden button is never pressed";
}

TEST_F(DesktopFixture, MouseOnTheJoystickHoldsItAndADragAnywhereElseTurnsTheCamera) {
    // Window coordinates run from the top-left; the joystick sits 150 px from the bottom-left.
    desktop->handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 150, 720 - 150));
    // 100 px to the right of the joystick's centre, at the same height.
    desktop->handle(mouseEvent(SDL_MOUSEMOTION, 150 + 100, 720 - 150));
    h.step();
    EXPECT_GT(stick->inputVector().x, 0.5f);
    desktop->handle(mouseEvent(SDL_MOUSEBUTTONUP, 250, 570));
    h.step();
    EXPECT_TRUE(stick->inputVector() == Vec2());

    // Left of the middle too: anywhere off the buttons and the joystick.
    desktop->handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 500, 360));
    desktop->handle(mouseEvent(SDL_MOUSEMOTION, 520, 350));
    // The two motions add up within the frame: 20 + 10 = 30 across, and 10 + 10 = 20 upwards,
    // since window y falls from 360 to 340.
    desktop->handle(mouseEvent(SDL_MOUSEMOTION, 530, 340));
    h.step();
    EXPECT_EQ(lookDrag().pixels(), Vec2(30, 20)) << "this frame's drag, y up";
    EXPECT_EQ(touchAxes().axisRaw("Horizontal"), 0.0f) << "a drag is not a steady turn";
    h.step();
    EXPECT_EQ(lookDrag().pixels(), Vec2()) << "no motion, no turn";
    desktop->handle(mouseEvent(SDL_MOUSEBUTTONUP, 530, 340));

    // A drag that starts on a button is that button's.
    desktop->handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 1180, 620));
    // Leaves the button's middle by 80 px, yet where the drag began decides who owns it.
    desktop->handle(mouseEvent(SDL_MOUSEMOTION, 1100, 600));
    h.step();
    EXPECT_EQ(lookDrag().pixels(), Vec2());
}

TEST_F(DesktopFixture, FingersActTogetherEachFollowedByItsId) {
    // A hold control in the middle of the screen, like the tank's GO.
    auto& go = h.make("GasBtn", h.scene().find("Canvas"));
    // With no anchor or position set, the rectangle lies at the middle of the canvas, where finger
    // 13 comes down at (640, 360).
    go.add<UiRect>();
    auto& b = go.add<Button>();
    b.onRelease.push_back(Binding{ObjectRef(&counter->object()), "Counter", "Lift", {}});
    // One thumb on the joystick, one finger on FIRE, one on GO, all at once.
    desktop->handle(fingerEvent(SDL_FINGERDOWN, 11, 150, 720 - 150));
    // Same x and 100 px higher than the touch point, so the stick points straight up.
    desktop->handle(fingerEvent(SDL_FINGERMOTION, 11, 150, 720 - 250));
    desktop->handle(fingerEvent(SDL_FINGERDOWN, 12, 1180, 720 - 100));
    desktop->handle(fingerEvent(SDL_FINGERDOWN, 13, 640, 360));
    h.step();
    EXPECT_GT(stick->inputVector().y, 0.5f);
    EXPECT_EQ(counter->presses, 1);
    EXPECT_TRUE(b.isHeld());
    desktop->handle(fingerEvent(SDL_FINGERUP, 12, 1180, 720 - 100));
    // Moves the thumb from above the centre to 100 px right of it, after another finger has
    // lifted, to show that ids are not mixed up.
    desktop->handle(fingerEvent(SDL_FINGERMOTION, 11, 250, 720 - 150));
    h.step();
    EXPECT_GT(stick->inputVector().x, 0.5f) << "the thumb still walks after FIRE lifts";
    EXPECT_TRUE(b.isHeld());
    // An ad comes up while GO is held; the finger lifts during it: GO is let go all the same.
    bool adUp = true;
    // The flag stays true to the end of the test, so both lifts below arrive while the overlay
    // blocks input.
    desktop->overlayBlocks = [&] { return adUp; };
    desktop->handle(fingerEvent(SDL_FINGERUP, 13, 640, 360));
    desktop->handle(fingerEvent(SDL_FINGERUP, 11, 250, 720 - 150));
    h.step();
    EXPECT_EQ(counter->releases, 1);
    EXPECT_FALSE(b.isHeld());
    EXPECT_TRUE(stick->inputVector() == Vec2());
}

TEST_F(DesktopFixture, LosingTheWindowLetsGoOfEverythingHeld) {
    auto& go = h.make("GasBtn", h.scene().find("Canvas"));
    go.add<UiRect>();
    auto& b = go.add<Button>();
    b.onRelease.push_back(Binding{ObjectRef(&counter->object()), "Counter", "Lift", {}});
    // Drive input comes from the keys only when no joystick is shown, so W needs this to give
    // throttle.
    h.scene().find("Joystick")->setActive(false);
    std::vector<DriveInput> seen;
    desktop->onDrive = [&](const DriveInput& d) { seen.push_back(d); };
    desktop->handle(fingerEvent(SDL_FINGERDOWN, 5, 640, 360));
    desktop->handle(keyEvent(SDLK_w, true));
    h.step();
    // Both must be held before the loss, or the checks after it would pass without proving
    // anything.
    ASSERT_TRUE(b.isHeld());
    ASSERT_EQ(seen.back().throttle, 1.0f);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No finger-up or key-up event is sent; the focus loss alone has to release both.
    desktop->handle(lost);
    h.step();
    EXPECT_FALSE(b.isHeld());
    EXPECT_EQ(counter->releases, 1);
    EXPECT_EQ(seen.back().throttle, 0.0f) << "the key's up never comes: it counts as lifted";
}

TEST_F(DesktopFixture, ArrowKeysDriveTheTankOnlyWhileNoJoystickIsShown) {
    std::vector<DriveInput> seen;
    desktop->onDrive = [&](const DriveInput& d) { seen.push_back(d); };
    desktop->handle(keyEvent(SDLK_UP, true));
    h.step();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().throttle, 0.0f) << "arrows turn the camera while the robot's stick is shown";
    h.scene().find("Joystick")->setActive(false);
    // The up arrow is still down from before, so hiding the joystick is enough to turn it into
    // throttle, with no new key event.
    h.step(2);
    EXPECT_EQ(seen.back().throttle, 1.0f);
    desktop->handle(keyEvent(SDLK_w, true));
    desktop->handle(keyEvent(SDLK_a, true));
    h.step();
    // The up arrow and W are both down and would add up to 2.
    EXPECT_EQ(seen.back().throttle, 1.0f) << "clamped";
    EXPECT_EQ(seen.back().steering, -1.0f);
}

}  // namespace
}  // namespace iron
