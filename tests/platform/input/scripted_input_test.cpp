// Scripted input through the frame loop: actions on their frames, presses acting in the same step.
#include <gtest/gtest.h>

#include "platform/engine/registry.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace iron {
namespace {

/// Notes, in its own frame ticks, what it saw; and counts presses.
class InputProbe : public Component {
  public:
    // Set by the fixture after the probe is made. While it is empty, the probe records -9 instead
    // of a reading.
    Ref<Joystick> stick;
    std::vector<float> horizontal;
    std::vector<float> stickY;
    int presses = 0;
    void onFrame() override {
        horizontal.push_back(touchAxes().axis("Horizontal"));
        // The -9 is no reading the tests expect, so a missing stick fails the comparison instead
        // of passing as a centred 0.
        stickY.push_back(stick ? stick->inputVector().y : -9);
    }
    void pressed() { ++presses; }
};

class ScriptedInputTest : public ::testing::Test {
  protected:
    // Component types are registered and the shared UI and input state is cleared before any
    // object is made, so nothing carries over from an earlier test.
    void SetUp() override {
        registerUiComponents();
        registerInputComponents();
        resetUiState();
        resetInputState();
        // The button's binding finds the probe by text, so both this name and "pressed" must match
        // the strings given to Binding below.
        registry().add<InputProbe>("InputProbe", [](TypeBuilder<InputProbe>& t) {
            t.method("pressed", &InputProbe::pressed);
        });
        auto& canvas = h.make("Canvas");
        canvas.add<Canvas>();
        auto& pad = h.make("LeftJoystick", &canvas);
        pad.add<UiRect>();
        stick = &pad.add<Joystick>();
        stick->deadZone = 0;
        auto& fire = h.make("FireButton", &canvas);
        fire.add<UiRect>().size = {100, 100, 0};
        // The canvas centre is (640, 360) on screen, so an offset of 400 puts the button at (1040,
        // 360), the point the scripts press.
        fire.setLocalPosition({400, 0, 0});
        probe = &h.make("Probe").add<InputProbe>();
        probe->stick = Ref<Joystick>(stick);
        auto& b = fire.add<Button>();
        b.onPress.push_back(Binding{ObjectRef(probe->object()), "InputProbe", "pressed", {}});
        input = std::make_unique<InputSystem>(h.engine());
    }
    void TearDown() override {
        // The input system was built on the harness's engine, so it goes first, while that engine
        // still exists.
        input.reset();
        resetInputState();
    }
    test::Harness h;
    Joystick* stick = nullptr;
    InputProbe* probe = nullptr;
    std::unique_ptr<InputSystem> input;
};

TEST_F(ScriptedInputTest, ActionsHappenOnTheirFramesAndPressesActInTheSameFrame) {
    auto& script = input->add(std::make_unique<ScriptedInput>());
    // Actions may be added out of frame order: the release on frame 3 is written before the press
    // on frame 2.
    script.joystick(1, {0, 1})
        .releaseJoystick(3)
        .pressButton(2, "FireButton")
        .pressAt(4, {1040, 360});
    h.step(6);
    // Frames count from 0. The stick set on frame 1 holds through frame 2 until the release on
    // frame 3. The probe sees each change in the frame it is scripted for.
    EXPECT_EQ(probe->stickY, (std::vector<float>{0, 1, 1, 0, 0, 0}));
    // One press finds the button by name on frame 2, the other by screen position on frame 4.
    EXPECT_EQ(probe->presses, 2);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.framesPolled(), 6);
}

TEST_F(ScriptedInputTest, TouchAxesSmoothInRealTimeEvenWhileFrozen) {
    input->add(std::make_unique<ScriptedInput>()).touchAxis(0, "Horizontal", 1);
    // Scaled time stands still from here, so an axis driven by it would stay at 0.
    h.time().setTimeScale(0);
    h.step(3);
    // Default sensitivity 3 at 60 frames a second: 0.05 a frame, seen by the frame's own ticks.
    ASSERT_EQ(probe->horizontal.size(), 3u);
    EXPECT_NEAR(probe->horizontal[0], 0.05f, 1e-5);
    EXPECT_NEAR(probe->horizontal[2], 0.15f, 1e-5);
}

TEST_F(ScriptedInputTest, MistakesInAScriptAreReported) {
    auto& script = input->add(std::make_unique<ScriptedInput>());
    script.pressButton(0, "NoSuchButton").add({InputAction::Kind::PressAt, -2, {}, {}, 0, 0});
    // With the only joystick's object inactive, the stick action on frame 0 has nothing to move.
    stick->object().setActive(false);
    script.joystick(0, {1, 0});
    h.step();
    EXPECT_TRUE(h.log().contains("there is no shown button called \"NoSuchButton\""));
    EXPECT_TRUE(h.log().contains("an action cannot happen at frame -2"));
    EXPECT_TRUE(h.log().contains("there is no active joystick to move"));
    // No step follows, so the late action has to be reported as it is added.
    script.touchAxis(0, "Horizontal", 1);
    EXPECT_TRUE(h.log().contains("frame 0 has passed already"));
}

TEST_F(ScriptedInputTest, TouchesDriveTheStickThroughTheSystem) {
    auto& script = input->add(std::make_unique<ScriptedInput>());
    // The stick's rectangle is 100 x 100 at the screen centre, radius 100 units.
    script.touchDown(0, 7, {640, 360}).touchMove(1, 7, {640, 410}).touchUp(2, 7);
    h.step(3);
    // The finger moves 50 units up on a radius of 100, which gives 0.5; lifting it returns the
    // stick to 0.
    EXPECT_EQ(probe->stickY, (std::vector<float>{0, 0.5f, 0}));
}

TEST_F(ScriptedInputTest, OneFingerHoldsTheStickWhileAnotherPressesFire) {
    auto& script = input->add(std::make_unique<ScriptedInput>());
    // The fire button's centre is at (1040, 360); the stick's base at (640, 360).
    script.touchDown(0, 7, {640, 360})
        .touchMove(1, 7, {640, 410})
        .touchDown(1, 8, {1040, 360})  // FIRE with the stick held
        .touchUp(2, 8)
        .touchMove(3, 7, {640, 460})  // the thumb goes on walking
        .touchDown(3, 8, {1040, 360})
        .touchUp(4, 7)
        .touchUp(5, 8);
    h.step(6);
    // Finger 7 alone decides the stick: 50 / 100 = 0.5 on frame 1, kept on frame 2 while finger 8
    // lifts, 100 / 100 = 1 on frame 3, and 0 once it lifts on frame 4.
    EXPECT_EQ(probe->stickY, (std::vector<float>{0, 0.5f, 0.5f, 1, 0, 0}));
    EXPECT_EQ(probe->presses, 2);
    // Finger 8 lifted on frame 5, so the UI must no longer keep a button for it.
    EXPECT_EQ(h.scene().service<UiSystem>().heldBy(8), nullptr);
}

}  // namespace
}  // namespace iron
