// Limbs swing while their model walks, come to rest when it stops, and hold still when frozen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/anim/anim.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Drives a limb from whatever animates the objects above it, first through a controller's float
// parameter and then through a player's clip. The limb turns its own object while that source says
// the model walks, and returns to rest otherwise. The last test changes the objects and players
// above the limb between frames and checks that each change is noticed.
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
    // Fifty steps of 0.02 s make 1 s, one cycle at this rate. The samples need not hit the exact
    // peak, which is why the widest angle is compared with a tolerance.
    for (int i = 0; i < 50; ++i) {  // one whole cycle
        h.step();
        widest = std::max(widest, std::fabs(swing.angle()));
        widestTurn = std::max(widestTurn, angleBetween(leg.localRotation(), Quat::identity()));
    }
    EXPECT_NEAR(widest, 30.0f, 1.0f);
    EXPECT_NEAR(widestTurn, 30.0f, 1.0f) << "the leg itself turns";
    // Twelve steps are 0.24 s, which leaves the leg well away from rest, so the freeze check
    // cannot pass merely because the angle is 0.
    h.step(12);  // a quarter cycle on

    float held = swing.angle();
    h.time().setTimeScale(0);
    h.step(20);
    EXPECT_EQ(swing.angle(), held) << "frozen with the game";
    h.time().setTimeScale(1);

    anim.setFloat("SpeedMultiplier", 0);
    // The leg needs time to swing back, and 0.6 s is enough for it to reach exactly 0, not just
    // come near it.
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

// The limb keeps what it found above it from frame to frame; every change to what stands above
// must still reach it.
TEST(LimbSwing, FollowsPlayersAddedRemovedAndMovedAbove) {
    registerAnimComponents();
    test::Harness h(0.02f);
    auto& mech = h.make("Mech");
    auto& root = mech.createChild("Root");
    auto& leg = root.createChild("LegR");
    auto& other = h.make("Other");
    auto& swing = leg.add<LimbSwing>();
    swing.clip = "Run_InPlace";
    auto running = [](SceneObject& o) -> AnimationPlayer& {
        auto& p = o.add<AnimationPlayer>();
        p.clips = {"Run_InPlace", "Hit"};
        p.play("Run_InPlace");
        return p;
    };
    AnimationPlayer* onMech = nullptr;
    // Each step makes its change first and then returns, after the comma, whether the leg should
    // walk. The steps build on one another, so their order matters: the nearest player decides,
    // and Hit on Root hides the running clip on Mech until that player is removed.
    const std::vector<std::pair<const char*, std::function<bool()>>> steps = {
        {"nothing above plays", [&] { return false; }},
        {"a player added two levels up", [&] { return onMech = &running(mech), true; }},
        {"a nearer player that plays something else",
         [&] { return running(root).play("Hit"), false; }},
        {"the nearer one removed",
         [&] { return root.removeComponent(*root.get<AnimationPlayer>()), true; }},
        {"the leg under an object without one", [&] { return leg.setParent(&other), false; }},
        {"back under the mech", [&] { return leg.setParent(&root), true; }},
        {"the mech's player removed", [&] { return mech.removeComponent(*onMech), false; }},
    };
    for (const auto& [what, change] : steps) {
        const bool expected = change();
        // One frame is all the limb gets to notice the change.
        h.step();
        EXPECT_EQ(swing.walking(), expected) << what;
    }
}

}  // namespace
}  // namespace iron
