// The on-screen joystick: dead zone, length limit, touches and letting go.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace iron {
namespace {

TEST(JoystickTest, DeadZoneAndLengthLimit) {
    struct Case {
        const char* name;
        Vec2 deflection;
        Vec2 expected;
    };
    // Dead zone 0.2: lengths up to 0.2 read 0, 0.2..1 maps onto 0..1.
    const Case cases[] = {
        {"centre", {0, 0}, {0, 0}},
        {"tremble", {0.1f, -0.1f}, {0, 0}},
        {"edge of the dead zone", {0, 0.2f}, {0, 0}},
        {"just past it", {0, 0.28f}, {0, 0.1f}},
        {"halfway out", {0.6f, 0}, {0.5f, 0}},
        {"full forward", {0, 1}, {0, 1}},
        {"full backward", {0, -1}, {0, -1}},
        {"beyond the rim is cut to length 1", {3, 4}, {0.6f, 0.8f}},
        {"diagonal keeps its direction", {0.9f, 0.9f}, {0.70711f, 0.70711f}},
    };
    Joystick j;
    j.deadZone = 0.2f;
    for (const auto& c : cases) {
        j.setDeflection(c.deflection);
        Vec2 v = j.inputVector();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4) << c.name;
        EXPECT_LE(v.length(), 1 + 1e-6) << c.name;
    }
    j.release();
    EXPECT_EQ(j.inputVector(), Vec2(0, 0));
    EXPECT_FALSE(j.isHeld());
}

TEST(JoystickTest, NonsenseSettingsGiveZeroNotGarbage) {
    Joystick j;
    j.deadZone = 1.5f;
    j.setDeflection({0, 1});
    EXPECT_EQ(j.inputVector(), Vec2(0, 0));
    j.deadZone = 0;
    j.setDeflection({NAN, 1});
    EXPECT_EQ(j.inputVector(), Vec2(0, 0));
}

class JoystickTouchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerUiComponents();
        registerInputComponents();
        resetUiState();
        auto& canvas = h.make("Canvas");
        canvas.add<Canvas>();
        auto& area = h.make("LeftJoystick", &canvas);
        auto& r = area.add<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0, 0};
        r.size = {300, 300, 0};
        stick = &area.add<Joystick>();
        stick->radius = 100;
        stick->deadZone = 0;
    }
    test::Harness h;
    Joystick* stick = nullptr;
    InputContext input;
};

TEST_F(JoystickTouchTest, FingerOnTheStickDrivesItUntilItLifts) {
    // The base is the rectangle's centre, (150, 150) on the reference screen.
    input.touchDown(1, {150, 150});
    EXPECT_TRUE(stick->isHeld());
    input.touchMove(1, {150, 200});
    EXPECT_NEAR(stick->inputVector().y, 0.5f, 1e-4);
    input.touchMove(1, {400, 150});  // past the rim
    EXPECT_NEAR(stick->inputVector().x, 1, 1e-4);
    input.touchMove(2, {150, 100});  // another finger does not move it
    EXPECT_NEAR(stick->inputVector().x, 1, 1e-4);
    input.touchUp(1);
    EXPECT_EQ(stick->inputVector(), Vec2(0, 0));
}

TEST_F(JoystickTouchTest, TouchElsewhereIsATapAndAHiddenStickLetsGo) {
    input.touchDown(1, {900, 500});
    EXPECT_FALSE(stick->isHeld());
    input.touchDown(2, {150, 250});
    EXPECT_NEAR(stick->inputVector().y, 1, 1e-4);
    stick->object().setActive(false);
    EXPECT_EQ(stick->inputVector(), Vec2(0, 0));
    stick->object().setActive(true);
    input.touchDown(3, {150, 250});
    EXPECT_TRUE(stick->isHeld());
}

}  // namespace
}  // namespace iron
