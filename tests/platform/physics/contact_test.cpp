// Contacts: once per beginning, on both objects, naming the right other object.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;
using test::Probe;

TEST_F(PhysicsTest, ContactBeginsOnceOnBothObjects) {
    auto& ground = floor();
    auto& b = ball("Ball", {0, 3, 0});
    // Both probes are added before the first step, so neither can miss the beginning.
    auto& groundProbe = ground.add<Probe>();
    auto& ballProbe = b.add<Probe>();
    h.step(300);  // falls, settles and sleeps: still one beginning

    ASSERT_EQ(ballProbe.contacts.size(), 1u);
    ASSERT_EQ(groundProbe.contacts.size(), 1u);
    const Contact& onBall = ballProbe.contacts[0];
    EXPECT_EQ(onBall.otherObject, &ground);
    EXPECT_EQ(onBall.otherCollider, ground.get<BoxCollider>());
    // The floor is scenery without a body, so only its object and collider are named.
    EXPECT_EQ(onBall.otherBody, nullptr);
    EXPECT_EQ(onBall.ownCollider, b.get<SphereCollider>());
    ASSERT_FALSE(onBall.points.empty());
    EXPECT_GT(onBall.points[0].normal.y, 0.9f)
        << "the normal points from the floor toward the ball";
    EXPECT_NEAR(onBall.points[0].point.y, 0, 0.15f) << "where the ball first touched";
    // The underside starts 2.5 units up, so it lands at about 7 units/s. The speed is the one
    // before the impact, not after the floor has stopped the ball.
    EXPECT_LT(onBall.relativeVelocity.y, -1) << "the ball was falling onto the floor";

    const Contact& onGround = groundProbe.contacts[0];
    EXPECT_EQ(onGround.otherObject, &b);
    EXPECT_EQ(onGround.otherBody, b.get<Body>());
    // The same contact seen from the other side: the normal is reversed, so on each object it
    // points toward that object.
    EXPECT_LT(onGround.points[0].normal.y, -0.9f);
    EXPECT_TRUE(groundProbe.entries.empty());
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TheOtherObjectOwnsTheBodyOfAChildCollider) {
    floor();
    // A hull with a turret collider on a child object: one body, two colliders.
    auto& tank = h.make("Tank");
    tank.setPosition({0, 0.5f, 0});
    auto& tankBody = tank.add<Body>();
    // Far heavier than the ball at 0.1, so the landing hardly moves the tank.
    tankBody.mass = 50;
    tank.add<BoxCollider>().size = {3, 1, 4};
    auto& turret = tank.createChild("Turret");
    turret.setLocalPosition({0, 1, 0});
    auto& turretCollider = turret.add<BoxCollider>();
    turretCollider.size = {1.5f, 1, 1.5f};
    auto& tankProbe = tank.add<Probe>();
    auto& turretProbe = turret.add<Probe>();
    auto& b = ball("Ball", {0, 4, 0}, 0.2f, 0.1f);
    auto& ballProbe = b.add<Probe>();
    h.step(60);

    ASSERT_EQ(ballProbe.contacts.size(), 1u);
    // The object named is the one that owns the body, while the collider is the exact part that
    // was hit, here on the child.
    EXPECT_EQ(ballProbe.contacts[0].otherObject, &tank);
    EXPECT_EQ(ballProbe.contacts[0].otherCollider, &turretCollider);
    EXPECT_EQ(ballProbe.contacts[0].otherBody, &tankBody);
    EXPECT_EQ(turretCollider.attachedBody(), &tankBody);
    // The body's object hears of it, and so does the collider's own object.
    auto withBall = [&](const Probe& p) {
        // Counts only contacts with the ball, because the tank also touches the floor.
        int n = 0;
        for (const auto& c : p.contacts) n += c.otherObject == &b;
        return n;
    };
    EXPECT_EQ(withBall(tankProbe), 1);
    EXPECT_EQ(withBall(turretProbe), 1);
    EXPECT_NEAR(tank.position().y, 0.5f, 0.05f);
    // The turret's centre is at 0.5 + 1 = 1.5 and its top at 2; the ball's radius of 0.2 makes
    // 2.2.
    EXPECT_NEAR(b.position().y, 2.2f, 0.05f) << "the ball rests on the turret";
}

TEST_F(PhysicsTest, SwitchedOffAndOnAgainBeginsAgain) {
    floor();
    auto& b = ball("Ball", {0, 0.6f, 0});
    auto& probe = b.add<Probe>();
    h.step(30);
    ASSERT_EQ(probe.contacts.size(), 1u);
    // Switching off ends the touch, so landing on the same floor afterwards counts as a new
    // beginning.
    b.setActive(false);
    h.step(3);
    b.setActive(true);
    h.step(30);
    EXPECT_EQ(probe.contacts.size(), 2u);
}

/// Removes the other object and its own object when a contact begins.
class Wrecker : public Component {
  public:
    int* calls = nullptr;  // outside: the component is gone by the time the test looks
    void onContact(const Contact& c) override {
        // Counted first, because the lines below remove this component's own object; nothing here
        // may use it after that.
        ++*calls;
        scene()->remove(*c.otherObject);
        scene()->remove(object());
    }
};

TEST_F(PhysicsTest, ACallbackMayRemoveObjectsInvolvedInLaterContacts) {
    floor();
    // Two balls land on one crate in the same step; the first contact removes the crate.
    auto& c = crate("Crate", {0, 0.5f, 0}, {4, 1, 4});
    c.get<Body>()->isKinematic = true;
    // Same height and mirrored about the crate's centre, so both balls reach it in the same step.
    auto& a = ball("A", {-1, 1.6f, 0});
    auto& b = ball("B", {1, 1.6f, 0});
    int calls = 0;
    a.add<Wrecker>().calls = &calls;
    b.add<Wrecker>().calls = &calls;
    // These references turn empty when their object is removed. The plain references above must
    // not be used after the step, since two of the three objects are gone by then.
    ObjectRef crateRef(c), aRef(a), bRef(b);
    h.step(30);
    EXPECT_EQ(calls, 1) << "the second contact names a removed crate and is dropped";
    EXPECT_FALSE(crateRef);
    EXPECT_NE(bool(aRef), bool(bRef))
        << "one ball removed itself, the other never heard of the crate";
}

TEST_F(PhysicsTest, KinematicBodyPushesADynamicOneAndReportsTheContact) {
    floor();
    auto& pusher = crate("Pusher", {-3, 0.5f, 0});
    pusher.get<Body>()->isKinematic = true;
    auto& box = crate("Box", {0, 0.5f, 0});
    auto& probe = box.add<Probe>();
    h.step(5);
    for (int i = 0; i < 50; ++i) {
        Body& body = *pusher.get<Body>();
        // Each target is taken from where the last step left the pusher, so 50 moves of 0.05 add
        // up to 2.5, from -3 to -0.5.
        body.movePosition(pusher.position() + Vec3(0.05f, 0, 0));
        h.step();
    }
    EXPECT_NEAR(pusher.position().x, -0.5f, 1e-3f) << "a kinematic body goes where it is moved";
    // The gap between the crates is 2 units, used up after 40 moves. The last 10 push the box
    // about 0.5, and the limit leaves some room.
    EXPECT_GT(box.position().x, 0.3f) << "and pushes the box ahead of it";
    ASSERT_GE(probe.contacts.size(), 1u);
    bool pushed = false;
    // The box also touches the floor, so its contacts are searched for the pusher instead of
    // reading the first one.
    for (const auto& c : probe.contacts) pushed |= c.otherObject == &pusher;
    EXPECT_TRUE(pushed);
}

}  // namespace
}  // namespace iron
