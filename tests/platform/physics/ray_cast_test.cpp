// Ray casts: the closest hit within the maximum length, with point, normal, collider and object.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, RayStopsAtItsMaximumLength) {
    crate("Wall", {0, 0, 10}, {4, 4, 1}, false);  // near face at z = 9.5
    build();
    RayHit hit;
    // The wall is 1 deep and centred at z = 10, so a reach of 9.4 ends 0.1 short of its face at
    // 9.5 and one of 9.6 passes it.
    EXPECT_FALSE(world().rayCast({0, 0, 0}, {0, 0, 1}, 9.4f, hit));
    // The direction has length 2. If lengths were counted in multiples of it, the hit would come
    // back as 4.75, so the 9.5 expected below also shows that distance is measured in world units.
    ASSERT_TRUE(world().rayCast({0, 0, 0}, {0, 0, 2}, 9.6f, hit))
        << "the direction need not be a unit vector";
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

struct OrderCase {
    bool nearFirst;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << (c.nearFirst ? "near wall made first" : "near wall made last");
}

class ClosestHitTest : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ClosestHitTest, TheClosestOfSeveralIsReturnedWhateverTheOrder) {
    SceneObject* nearWall = nullptr;
    // The near wall is made either before or after the two others, so a cast that kept simply the
    // first or the last hit it came across could not satisfy both cases.
    if (GetParam().nearFirst) nearWall = &crate("Near", {0, 0, 5}, Vec3::one(), false);
    crate("Far", {0, 0, 10}, Vec3::one(), false);
    crate("Farther", {0, 0, 20}, Vec3::one(), false);
    if (!GetParam().nearFirst) nearWall = &crate("Near", {0, 0, 5}, Vec3::one(), false);
    build();
    RayHit hit;
    // This goes through the free function, which takes a scene, where the other tests mostly ask
    // the world directly. The near wall's face is at 5 - 0.5 = 4.5.
    ASSERT_TRUE(physics::rayCast(h.scene(), {0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object, nearWall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Orders, ClosestHitTest,
                         ::testing::Values(OrderCase{true}, OrderCase{false}));

TEST_F(PhysicsTest, RayNamesTheColliderAndTheObjectOwningItsBody) {
    auto& tank = crate("Tank", {0, 0, 10}, {2, 1, 2});
    tank.get<Body>()->isKinematic = true;
    auto& turret = tank.createChild("Turret");
    // The turret sits 1 above the hull, whose box reaches only y = 0.5, so a ray at height 1 meets
    // the turret alone.
    turret.setLocalPosition({0, 1, 0});
    auto& turretCollider = turret.add<BoxCollider>();
    build();
    RayHit hit;
    ASSERT_TRUE(world().rayCast({0, 1, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &turretCollider);
    EXPECT_EQ(hit.body, tank.get<Body>());
    // The collider names the part that was hit, but the object is the one holding the body: the
    // tank, not the turret child.
    EXPECT_EQ(hit.object, &tank);
    // The turret's face is at 10 - 0.5 = 9.5; the deeper hull would have answered 9.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(world().rayCast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, tank.get<BoxCollider>());
}

TEST_F(PhysicsTest, TriggersAndIgnoredObjectsAreSeenThroughUnlessAsked) {
    auto& zone = h.make("Zone");
    zone.setPosition({0, 0, 3});
    zone.add<SphereCollider>().isTrigger = true;
    auto& self = crate("Self", {0, 0, 6}, Vec3::one(), false);
    auto& wall = crate("Wall", {0, 0, 10}, Vec3::one(), false);
    build();
    RayHit hit;
    // The zone at 3, Self at 6 and the wall at 10 lie on one line. Each option removes one of the
    // nearer two, so the wall is reached only if both work.
    ASSERT_TRUE(
        world().rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, {.hitTriggers = false, .ignore = &self}));
    EXPECT_EQ(hit.object, &wall);
    // With triggers asked for, the zone is the closest again, at 3 less its radius of 0.5.
    ASSERT_TRUE(world().rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, {.hitTriggers = true}));
    EXPECT_EQ(hit.object, &zone);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, RaysThatCannotHitAnything) {
    crate("Wall", {0, 0, 10}, Vec3::one(), false);
    build();
    RayHit hit;
    // A zero vector cannot be normalised, so this has to be turned down before any division by its
    // length.
    EXPECT_FALSE(world().rayCast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction";
    EXPECT_FALSE(world().rayCast({0, 0, 0}, {0, 0, 1}, 0, hit)) << "no length";
    EXPECT_FALSE(world().rayCast({0, 0, 0}, {0, 0, -1}, 100, hit)) << "looking away";
    // Nothing has set up physics for this scene, so the free function must answer with a miss.
    Scene other("Other");
    EXPECT_FALSE(physics::rayCast(other, {0, 0, 0}, {0, 0, 1}, 100, hit))
        << "a scene without physics";
}

// The world is built at fixed points of the frame; a query only reads it.
TEST_F(PhysicsTest, AQueryNeverBuildsTheWorldTheNextFrameDoes) {
    build();
    // Read after the first build, so that any later build of scenery shows up as a different
    // version.
    const uint64_t scenery = world().sceneryVersion();
    // Added after the build: the scene has the wall, but the built world does not know it yet.
    crate("Wall", {0, 0, 10}, {4, 4, 1}, false);
    RayHit hit;
    EXPECT_FALSE(world().rayCast({0, 0, 0}, {0, 0, 1}, 100, hit)) << "joined, not built yet";
    EXPECT_FALSE(physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 100, hit));
    EXPECT_EQ(world().sceneryVersion(), scenery) << "the queries built nothing";
    build();  // a paused frame builds it too
    EXPECT_TRUE(world().rayCast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NE(world().sceneryVersion(), scenery);
}

// A turret turning on a parked hull does not wake it, but rays meet the turret where it is now.
TEST_F(PhysicsTest, ARayMeetsTheTurnedPartOfASleepingBody) {
    floor();
    auto& tank = crate("Tank", {0, 0.5f, 0}, {2, 1, 2});
    tank.get<Body>()->mass = 20;
    auto& barrel = tank.createChild("Barrel");
    barrel.setLocalPosition({0, 1, 0});
    auto& tube = barrel.add<BoxCollider>();
    // The tube is 6 long and centred 3 ahead of the barrel's origin, so it runs from the pivot out
    // to 6 and covers only 0.1 to either side.
    tube.size = {0.2f, 0.2f, 6};
    tube.center = {0, 0, 3};
    // Enough steps for the tank to settle on the floor and fall asleep, which the rest of the test
    // depends on.
    h.step(200);
    ASSERT_TRUE(tank.get<Body>()->isSleeping());
    RayHit hit;
    // The line runs along z at x = 4 and at the barrel's height, 0.5 + 1 = 1.5. It passes beside
    // the hull, so only a barrel turned to x can cross it.
    const Vec3 from{4, 1.5f, -5};
    EXPECT_FALSE(world().rayCast(from, {0, 0, 1}, 20, hit)) << "the barrel points along z";
    barrel.setLocalRotation(Quat::euler(0, 90, 0));
    // Queries do not refresh poses themselves, so the turn has to go through a step before the
    // next ray.
    h.step(2);
    EXPECT_TRUE(tank.get<Body>()->isSleeping());
    ASSERT_TRUE(world().rayCast(from, {0, 0, 1}, 20, hit)) << "turned to point along x";
    EXPECT_EQ(hit.collider, &tube);
}

}  // namespace
}  // namespace iron
