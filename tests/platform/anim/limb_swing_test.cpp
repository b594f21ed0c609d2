// Limbs swing while their model walks, come to rest when it stops, and hold still when frozen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/anim.h"
#include "testkit/harness.h"

namespace iron {
namespace {

TEST(LimbSwing, SwingsWhileWalkingAndRestsOtherwise) {
    registerAnimComponents();
    test::Harness h(0.02f);
    auto& robot = h.make("Robot");
    auto& anim = robot.add<AnimationController>();
    auto& leg = robot.createChild("LegL");
    auto& swing = leg.add<LimbSwing>();
    swing.floatParameter = "SpeedMultiplier";
    swing.amplitude = 30;
    swing.cyclesPerSecond = 1;
    anim.setFloat("SpeedMultiplier", 0);
    h.step(10);
    EXPECT_EQ(swing.angle(), 0.0f) << "standing still";

    anim.setFloat("SpeedMultiplier", 1);
    float widest = 0, widestTurn = 0;
    for (int i = 0; i < 50; ++i) {  // one whole cycle
        h.step();
        widest = std::max(widest, std::fabs(swing.angle()));
        widestTurn = std::max(widestTurn, angleBetween(leg.localRotation(), Quat::identity()));
    }
    EXPECT_NEAR(widest, 30.0f, 1.0f);
    EXPECT_NEAR(widestTurn, 30.0f, 1.0f) << "the leg itself turns";
    h.step(12);  // a quarter cycle on

    float held = swing.angle();
    h.time().setTimeScale(0);
    h.step(20);
    EXPECT_EQ(swing.angle(), held) << "frozen with the game";
    h.time().setTimeScale(1);

    anim.setFloat("SpeedMultiplier", 0);
    h.step(30);
    EXPECT_EQ(swing.angle(), 0.0f);
    EXPECT_TRUE(leg.localRotation() == Quat::identity());
}

TEST(LimbSwing, FollowsAClipOfTheAnimationPlayer) {
    registerAnimComponents();
    test::Harness h(0.02f);
    auto& mech = h.make("Mech");
    auto& player = mech.add<AnimationPlayer>();
    player.clips = {"Run_InPlace", "Hit"};
    auto& leg = mech.createChild("Root").createChild("LegR");
    auto& swing = leg.add<LimbSwing>();
    swing.clip = "Run_InPlace";
    player.play("Hit");
    h.step(5);
    EXPECT_FALSE(swing.walking());
    player.play("Run_InPlace");
    h.step(5);
    EXPECT_TRUE(swing.walking());
    EXPECT_NE(swing.angle(), 0.0f);
}

}  // namespace
}  // namespace iron
