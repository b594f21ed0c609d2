// Bodies: gravity, kinematic moves, velocity changes, explosions, frozen rotation, copies.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, GravityPullsUnlessSwitchedOff) {
    auto& falling = ball("Falling", {0, 100, 0});
    auto& floating = ball("Floating", {5, 100, 0});
    floating.get<Body>()->useGravity = false;
    h.step(50);  // one second
    // Half of 9.81 over one second squared is about 4.9 units. The tolerance leaves room for the
    // error of moving in steps.
    EXPECT_NEAR(falling.position().y, 100 - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(falling.get<Body>()->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating.position().y, 100);
    // The switch must also work on a body that is already in the world. Another second of falling
    // takes it to about 95.1.
    floating.get<Body>()->useGravity = true;
    h.step(50);
    EXPECT_LT(floating.position().y, 96);
}

TEST_F(PhysicsTest, AKinematicBodyStaysWhereItIsPutAndMovesAtTheStep) {
    auto& lift = crate("Lift", {0, 5, 0});
    Body& body = *lift.get<Body>();
    body.isKinematic = true;
    h.step(20);
    EXPECT_FLOAT_EQ(lift.position().y, 5) << "no gravity on a kinematic body";
    // Both moves are only noted here and carried out together by the next step.
    body.movePosition({1, 6, 0});
    body.moveRotation(Quat::euler(0, 90, 0));
    EXPECT_FLOAT_EQ(lift.position().y, 5) << "the move waits for the physics step";
    h.step();
    EXPECT_EQ(lift.position(), Vec3(1, 6, 0));
    EXPECT_NEAR(angleBetween(lift.rotation(), Quat::euler(0, 90, 0)), 0, 0.01f);
    // One unit up in a single step of 0.02 s is 50 units/s, which is what a body touched by the
    // lift would feel.
    EXPECT_NEAR(body.velocity().y, 1 / 0.02f, 0.5f) << "its velocity follows the move";
}

TEST_F(PhysicsTest, MovingADynamicBodysObjectPutsItThere) {
    auto& b = ball("Ball", {0, 10, 0});
    h.step(10);
    // The object is moved directly, not through its body. The step must take over the new place
    // instead of writing the old simulated one back. Only x is compared, because gravity keeps
    // changing y.
    b.setPosition({20, 10, 0});
    h.step();
    EXPECT_NEAR(b.position().x, 20, 1e-4f);
    // On a dynamic body this is a jump too: 40 units in one step, with nothing left over.
    b.get<Body>()->movePosition({-20, 10, 0});
    h.step();
    EXPECT_NEAR(b.position().x, -20, 1e-4f);
}

// An impulse is divided by the mass, so 6 on mass 3 gives speed 2. A velocity change ignores the
// mass, so 6 on mass 30 still gives 6.
struct ChangeCase {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after a push of 6 along x
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << (c.mode == ForceMode::Impulse ? "impulse" : "velocity change") << ", mass " << c.mass;
}

class VelocityChangeTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(VelocityChangeTest, InstantPushes) {
    const ChangeCase& c = GetParam();
    auto& b = ball("Ball", {0, 10, 0}, 0.5f, c.mass);
    Body& body = *b.get<Body>();
    body.useGravity = false;
    // No step has run yet, so the push must be kept with the body and already show in its
    // velocity.
    body.addForce({6, 0, 0}, c.mode);
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f)
        << "at once, even before the body is built";
    h.step();
    // The second push adds to the first, which also shows that the first survived the building of
    // the body.
    body.addForce({6, 0, 0}, c.mode);
    EXPECT_NEAR(body.velocity().x, 2 * c.expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, VelocityChangeTest,
                         ::testing::Values(ChangeCase{ForceMode::VelocityChange, 1, 6},
                                           ChangeCase{ForceMode::VelocityChange, 30, 6},
                                           ChangeCase{ForceMode::Impulse, 1, 6},
                                           ChangeCase{ForceMode::Impulse, 3, 2}));

TEST_F(PhysicsTest, AContinuousForceActsThroughOneStep) {
    auto& b = ball("Ball", {0, 10, 0}, 0.5f, 2);
    Body& body = *b.get<Body>();
    body.useGravity = false;
    h.step();
    // Without a mode the push is a continuous force: 100 / 2 = 50 units/s², which over one step of
    // 0.02 s gives 1 unit/s.
    body.addForce({100, 0, 0});
    h.step();
    EXPECT_NEAR(body.velocity().x, 100 / 2.0f * 0.02f, 1e-4f);
    // This second step has no new force, so any further gain in speed would mean the old one was
    // kept.
    h.step();
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f) << "a force lasts one step";
}

TEST_F(PhysicsTest, AnExplosionPushesAwayAndHarderWhenNearer) {
    auto& nearBall = ball("Near", {2, 0, 0});
    // On another axis than the near ball, so the two cannot touch and each speed comes from the
    // explosion alone.
    auto& farBall = ball("Far", {0, 0, -6});
    auto& outside = ball("Outside", {20, 0, 0});
    for (auto* o : {&nearBall, &farBall, &outside}) o->get<Body>()->useGravity = false;
    // Builds the bodies first; the explosion on bodies not yet built is covered by the wreck test
    // below.
    h.step();
    Vec3 centre(0, 0, 0);
    for (auto* o : {&nearBall, &farBall, &outside})
        o->get<Body>()->addExplosionForce(200, centre, 10);
    h.step();
    Vec3 vNear = nearBall.get<Body>()->velocity();
    Vec3 vFar = farBall.get<Body>()->velocity();
    EXPECT_GT(vNear.x, 0) << "away from the centre";
    EXPECT_LT(vFar.z, 0);
    // The formulas below give about 200 * 0.85 * 0.02 = 3.4 and 200 * 0.45 * 0.02 = 1.8, a ratio
    // of nearly 1.9.
    EXPECT_GT(vNear.length(), vFar.length() * 1.5f) << "stronger when nearer";
    // 200 at the centre falls off linearly to the radius, measured to each ball's surface.
    EXPECT_NEAR(vNear.length(), 200 * (1 - 1.5f / 10) * 0.02f, 0.01f);
    EXPECT_NEAR(vFar.length(), 200 * (1 - 5.5f / 10) * 0.02f, 0.01f);
    EXPECT_TRUE(outside.get<Body>()->velocity().isZero()) << "beyond the radius nothing happens";
}

/// Blows its object's bodies apart on its first frame, as a wreck does.
class Blast : public Component {
  public:
    // Runs before the copy's first physics step, so the forces it adds must be kept until that
    // step uses them.
    void onFirstFrame() override {
        std::vector<Body*> parts;
        object().getAllInChildren(parts);
        for (Body* b : parts) b->addExplosionForce(200, object().position(), 50);
    }
};

TEST_F(PhysicsTest, AnExplosionOnAFreshCopysFirstFrameCounts) {
    // The wreck is made outside the scene and serves only as the pattern to copy; the blast under
    // test is the one on the copy.
    auto wreck = std::make_shared<SceneObject>("Wreck");
    wreck->add<Blast>();
    for (float x : {-1.0f, 1.0f}) {
        auto& part = wreck->createChild("Part");
        part.setLocalPosition({x, 0.5f, 0});
        part.add<Body>().useGravity = false;
        part.add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    }
    auto& copy = h.scene().copy(*wreck, {0, 0, 0}, Quat());
    h.step();  // first frame, then the step
    for (auto& part : copy.children()) {
        Vec3 v = part->get<Body>()->velocity();
        EXPECT_GT(v.length(), 1) << "pushed on its first frame";
        // A positive dot product means the part moves to its own side of the centre, whichever
        // side that is.
        EXPECT_GT(dot(v, part->position() - copy.position()), 0) << "away from the wreck's centre";
    }
}

TEST_F(PhysicsTest, AnUpwardsModifierLiftsTheExplosion) {
    auto& b = ball("Ball", {3, 0, 0});
    b.get<Body>()->useGravity = false;
    h.step();
    // The push runs from (0, -2, 0) to the ball at (3, 0, 0), along (3, 2), so y should be about
    // 0.67 of x. A velocity change shows at once, without a step.
    b.get<Body>()->addExplosionForce(10, {0, 0, 0}, 10, 2, ForceMode::VelocityChange);
    Vec3 v = b.get<Body>()->velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.y, 0.4f * v.x) << "pushed as from two units below the centre";
}

TEST_F(PhysicsTest, FrozenRotationIgnoresOffCentrePushes) {
    auto& spinning = crate("Spinning", {0, 10, 0});
    auto& frozen = crate("Frozen", {5, 10, 0});
    frozen.get<Body>()->freezeRotation = true;
    for (auto* o : {&spinning, &frozen}) {
        Body& b = *o->get<Body>();
        b.useGravity = false;
        h.step();
        // The push along z acts half a unit to the side of the centre, so it turns a free body
        // about y as well as moving it.
        b.addForceAtPosition({0, 0, 10}, o->position() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
    }
    h.step(10);
    EXPECT_GT(angleBetween(spinning.rotation(), Quat()), 5);
    EXPECT_NEAR(angleBetween(frozen.rotation(), Quat()), 0, 1e-3f);
    EXPECT_GT(frozen.position().z, 1) << "it still moves";
}

TEST_F(PhysicsTest, ACopyOfABodyTreeIsBuiltAfresh) {
    floor();
    auto& shell = ball("Shell", {0, 5, 0}, 0.2f, 0.5f);
    shell.get<Body>()->useGravity = false;
    h.step();
    auto& copy = h.scene().copy(shell, {3, 5, 0}, Quat());
    EXPECT_TRUE(copy.get<Body>()->isInWorld());
    EXPECT_FALSE(copy.get<Body>()->useGravity);
    // Gravity is off in the copy, so this speed alone carries it: 10 units/s for 0.6 s is 6 units,
    // more than the 4.8 down to where its sphere of radius 0.2 rests.
    copy.get<Body>()->setVelocity({0, -10, 0});
    h.step(30);
    EXPECT_NEAR(copy.position().y, 0.2f, 0.05f) << "it falls onto the floor with its own sphere";
    // The original has not moved, so the copy has a body of its own.
    EXPECT_FLOAT_EQ(shell.position().y, 5);
}

TEST_F(PhysicsTest, ABodyWithoutCollidersStillFalls) {
    auto& o = h.make("Bare");
    o.setPosition({0, 10, 0});
    o.add<Body>();
    // Half a second of falling is about 1.2 units, which takes it just below 9.
    h.step(25);
    EXPECT_LT(o.position().y, 9);
    RayHit hit;
    // The ray runs straight down through the body's position, but without a collider there is
    // nothing to hit.
    EXPECT_FALSE(world().rayCast({0, 20, 0}, {0, -1, 0}, 100, hit));
}

TEST_F(PhysicsTest, ASwitchedOffBodyStartsAtRestWhenSwitchedOnAgain) {
    auto& b = ball("Ball", {0, 10, 0});
    b.get<Body>()->useGravity = false;
    b.get<Body>()->setVelocity({5, 0, 0});
    h.step(5);
    // No step runs between off and on, so the speed must be dropped by the switching itself.
    b.setActive(false);
    b.setActive(true);
    h.step(5);
    EXPECT_TRUE(b.get<Body>()->velocity().isZero());
}

}  // namespace
}  // namespace iron
