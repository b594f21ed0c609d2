// Each collider kind rests where its shape says, and colliders follow the body above them.
#include <functional>

#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;

// The shape function adds the colliders; restHeight follows from how far the lowest point lies
// below the object's origin.
struct RestCase {
    const char* name;
    std::function<void(SceneObject&)> shape;
    float restHeight;  // of the object's origin on a floor at 0
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, ComesToRestOnItsShape) {
    floor();
    auto& o = h.make("Thing");
    o.setPosition({0, 3, 0});
    // Keeps the shape from tipping over, so the height depends on its lowest point alone.
    o.add<Body>().freezeRotation = true;
    GetParam().shape(o);
    // Three seconds, well beyond the fall of under 3.5 units, leave time to settle.
    h.step(150);
    EXPECT_NEAR(o.position().y, GetParam().restHeight, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RestTest,
    ::testing::Values(
        RestCase{"Box",
                 [](SceneObject& o) {
                     o.add<BoxCollider>().size = {1, 0.4f, 1};
                 },
                 0.2f},
        RestCase{"OffsetBox",
                 [](SceneObject& o) {
                     auto& c = o.add<BoxCollider>();
                     // The default box is 1 high, so with its centre at 1 its underside is 0.5
                     // above the origin, and the origin rests at -0.5, below the floor.
                     c.center = {0, 1, 0};
                 },
                 -0.5f},
        RestCase{"Sphere", [](SceneObject& o) { o.add<SphereCollider>().radius = 0.3f; }, 0.3f},
        RestCase{"StandingCapsule", [](SceneObject& o) { o.add<CapsuleCollider>(); }, 1.0f},
        RestCase{"LyingCapsule",
                 [](SceneObject& o) {
                     auto& c = o.add<CapsuleCollider>();
                     // Direction 2 lays the capsule along z, so only its radius counts for the
                     // height.
                     c.direction = 2;
                     c.radius = 0.25f;
                 },
                 0.25f},
        RestCase{"ScaledSphere",
                 [](SceneObject& o) {
                     // The scale doubles the sphere's default radius of 0.5.
                     o.setLocalScale({2, 2, 2});
                     o.add<SphereCollider>();
                 },
                 1.0f},
        RestCase{"BoxList",
                 [](SceneObject& o) {
                     auto& m = o.add<MeshCollider>();
                     // The first box reaches down to -0.5 and the second only to 0, so the first
                     // one alone carries the object.
                     m.boxCenters = {{-1, 0, 0}, {1, 0.5f, 0}};
                     m.boxSizes = {{1, 1, 1}, {1, 1, 1}};
                 },
                 0.5f},
        RestCase{"TwoColliders",
                 [](SceneObject& o) {
                     o.add<BoxCollider>();
                     auto& leg = o.createChild("Leg");
                     // The leg's underside is at -1 - 0.25 = -1.25, below the box's -0.5, so the
                     // child's collider decides the height.
                     leg.setLocalPosition({0, -1, 0});
                     leg.add<SphereCollider>().radius = 0.25f;
                 },
                 1.25f}),
    [](const testing::TestParamInfo<RestCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, TrianglesMakeGround) {
    auto& g = h.make("Ground");
    auto& m = g.add<MeshCollider>();
    m.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Two triangles share the diagonal from vertex 0 to vertex 2 and cover the square. Both are
    // wound alike, so that the cross product of their first two edges points up.
    m.triangles = {0, 2, 1, 0, 3, 2};
    auto& b = ball("Ball", {2, 3, 1});
    h.step(100);
    EXPECT_NEAR(b.position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ABodyAddedLaterTakesTheColliderAndGivesItBackWhenOff) {
    auto& o = h.make("Crate");
    o.setPosition({0, 5, 0});
    // Without a body above it, the collider is fixed scenery.
    auto& c = o.add<BoxCollider>();
    h.step(5);
    EXPECT_EQ(c.attachedBody(), nullptr);
    EXPECT_FLOAT_EQ(o.position().y, 5) << "scenery stays put";
    // The collider is already in the world as scenery and has to be moved over to the new body.
    auto& b = o.add<Body>();
    h.step(5);
    EXPECT_EQ(c.attachedBody(), &b);
    EXPECT_LT(o.position().y, 5);
    // The collider goes back to being scenery where it stands: it neither falls nor leaves the
    // world, as the ray below shows.
    b.setEnabled(false);
    float y = o.position().y;
    h.step(5);
    EXPECT_EQ(c.attachedBody(), nullptr);
    EXPECT_FLOAT_EQ(o.position().y, y);
    RayHit hit;
    EXPECT_TRUE(world().rayCast({0, 20, 0}, {0, -1, 0}, 50, hit)) << "still there to be hit";
}

TEST_F(PhysicsTest, AColliderOnATurningPartFollowsIt) {
    auto& tank = crate("Tank", {0, 0, 0}, {2, 1, 3});
    tank.get<Body>()->isKinematic = true;
    auto& turret = tank.createChild("Turret");
    turret.setLocalPosition({0, 1, 0});
    auto& barrel = turret.createChild("Barrel");
    barrel.setLocalPosition({0, 0, 2});
    auto& barrelCollider = barrel.add<BoxCollider>();
    // Two units long around z = 2, so it reaches from z = 1 to z = 3.
    barrelCollider.size = {0.3f, 0.3f, 2};
    h.step();
    RayHit hit;
    ASSERT_TRUE(world().rayCast({0, 1, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.collider, &barrelCollider);
    // Only the parent turns; the barrel's own local position stays the same. Its collider must
    // still end up from x = 1 to x = 3, hence the hit at 3.
    turret.setLocalRotation(Quat::euler(0, 90, 0));  // the barrel now points along +x
    h.step();
    ASSERT_TRUE(world().rayCast({10, 1, 0}, {-1, 0, 0}, 20, hit));
    EXPECT_EQ(hit.collider, &barrelCollider);
    EXPECT_NEAR(hit.point.x, 3, 1e-3f);
    // Eight units from z = 10 reach z = 2, past the barrel's old end at 3 but short of the turned
    // barrel. The hull's top, at 0.5, lies below the ray.
    EXPECT_FALSE(world().rayCast({0, 1, 10}, {0, 0, -1}, 8, hit)) << "nothing left where it was";
}

TEST_F(PhysicsTest, AChangedShapeCountsAfterRefresh) {
    floor();
    auto& b = ball("Ball", {0, 1, 0});
    h.step(60);
    ASSERT_NEAR(b.position().y, 0.5f, 0.03f);
    b.get<SphereCollider>()->radius = 1;
    // Rebuilds the shape from the changed field. The ball then sits half a unit deep in the floor
    // and is pushed up until its centre is at 1.
    b.get<SphereCollider>()->refresh();
    h.step(60);
    EXPECT_NEAR(b.position().y, 1.0f, 0.03f);
}

}  // namespace
}  // namespace iron
