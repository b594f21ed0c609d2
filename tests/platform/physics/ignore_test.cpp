// Collision ignoring between two colliders.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;
using test::Probe;

// Each test sets balls above or on boxes, turns contact off for chosen collider pairs and reads
// the result from the balls' heights after stepping. A ball that ignores what is under it sinks
// through, while one that still collides rests its radius, 0.5, above the top face. Where a Probe
// is added, it also counts the contacts reported.
TEST_F(PhysicsTest, AnIgnoredPairNeverTouches) {
    auto& ground = floor();
    auto& ghost = ball("Ghost", {0, 2, 0});
    auto& solid = ball("Solid", {3, 2, 0});
    physics::ignoreCollision(*ghost.get<SphereCollider>(), *ground.get<BoxCollider>());
    // Asked with the two colliders swapped: the ignore belongs to the pair, whichever is named
    // first.
    EXPECT_TRUE(
        physics::isIgnoringCollision(*ground.get<BoxCollider>(), *ghost.get<SphereCollider>()));
    auto& probe = ghost.add<Probe>();
    h.step(60);
    EXPECT_LT(ghost.position().y, -2) << "it falls through the floor";
    EXPECT_NEAR(solid.position().y, 0.5f, 0.05f) << "the other ball still lands";
    EXPECT_TRUE(probe.contacts.empty());
}

TEST_F(PhysicsTest, IgnoringWhileTouchingLetsGoAndUnignoringTouchesAgain) {
    auto& ground = floor();
    auto& b = ball("Ball", {0, 0.5f, 0});
    auto& probe = b.add<Probe>();
    h.step(10);
    // The ball starts at its resting height and ten steps of touching give one contact, not one
    // per step, so the count of 2 below means a new touch began.
    ASSERT_EQ(probe.contacts.size(), 1u);
    physics::ignoreCollision(*b.get<SphereCollider>(), *ground.get<BoxCollider>());
    h.step(10);
    EXPECT_LT(b.position().y, 0.4f);
    physics::ignoreCollision(*b.get<SphereCollider>(), *ground.get<BoxCollider>(), false);
    h.step(10);
    EXPECT_EQ(probe.contacts.size(), 2u);
}

TEST_F(PhysicsTest, IgnoringOneColliderOfABodyKeepsItsOthers) {
    // A kinematic platform made of two boxes: one ball ignores the left box only.
    auto& platform = h.make("Platform");
    auto& body = platform.add<Body>();
    body.isKinematic = true;
    auto& left = platform.createChild("Left");
    left.setLocalPosition({-2, 0, 0});
    auto& leftBox = left.add<BoxCollider>();
    leftBox.size = {2, 1, 2};
    auto& right = platform.createChild("Right");
    right.setLocalPosition({2, 0, 0});
    right.add<BoxCollider>().size = {2, 1, 2};
    auto& overLeft = ball("OverLeft", {-2, 2, 0});
    auto& overRight = ball("OverRight", {2, 2, 0});
    physics::ignoreCollision(*overLeft.get<SphereCollider>(), leftBox);
    // This ball ignores the left box as well, yet must land on the right one, which shares the
    // same Body: top face 0.5 plus radius 0.5 gives the 1.0 expected below.
    physics::ignoreCollision(*overRight.get<SphereCollider>(), leftBox);
    h.step(60);
    EXPECT_LT(overLeft.position().y, -2);
    EXPECT_NEAR(overRight.position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, IgnoringEndsWhenAColliderLeavesTheWorld) {
    auto& ground = floor();
    auto& b = ball("Ball", {0, 2, 0});
    physics::ignoreCollision(*b.get<SphereCollider>(), *ground.get<BoxCollider>());
    // Going inactive drops the pair's ignore and coming back does not restore it, so a caller that
    // still wants it must set it again.
    b.setActive(false);
    b.setActive(true);
    EXPECT_FALSE(
        physics::isIgnoringCollision(*b.get<SphereCollider>(), *ground.get<BoxCollider>()));
    h.step(60);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace iron
