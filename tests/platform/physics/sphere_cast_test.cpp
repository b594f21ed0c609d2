// Sphere casts: where a swept ball first touches walls and the ground, and what it passes through.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, ABallStopsItsRadiusShortOfAWallAndOnTheGround) {
    crate("Wall", {0, 0, 10}, {4, 4, 1}, false);  // near face at z = 9.5
    build();
    RayHit hit;
    // The direction has length 2, yet the distance must come out as 9.5 - 0.5 = 9 in world units.
    ASSERT_TRUE(physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 2}, 50, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 2e-2f) << "the centre stops a radius short";
    EXPECT_NEAR(hit.point.z, 9.5f, 2e-2f) << "the ball touches the face";
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(hit.object, h.scene().find("Wall"));
    // The centre would have to travel 9 to touch, so 8.9 is just too short.
    EXPECT_FALSE(physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 8.9f, hit))
        << "not within its reach";
    // The wall ends at x = 2. The centre passes 0.3 outside it, less than the radius of 0.5.
    EXPECT_TRUE(physics::sphereCast(h.scene(), {2.3f, 0, 0}, 0.5f, {0, 0, 1}, 50, hit))
        << "a ball grazing the edge, which a ray along its centre would miss";

    // The ground as a height field, swept down onto.
    auto& ground = h.make("Terrain");
    ground.setPosition({-50, 0, -50});
    auto& terrain = ground.add<TerrainCollider>();
    std::vector<float> heights;
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c) heights.push_back(0.5f + 0.5f * std::sin(float(c + r) * 0.3f));
    terrain.setHeights(17, 17, heights, {100, 4, 100});
    // The terrain joined after the first build, and queries do not build, so it has to be built in
    // before the sweep.
    build();
    ASSERT_TRUE(physics::sphereCast(h.scene(), {-30, 40, 20}, 0.4f, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object, &ground);
    // On a slope the ball touches to one side of its centre, so the height is looked up under the
    // touching point and not under the start.
    EXPECT_NEAR(hit.point.y, terrain.heightAt(hit.point.x, hit.point.z), 2e-2f);
    EXPECT_GT(hit.normal.y, 0.5f);
}

TEST_F(PhysicsTest, SceneryOnlySweepsPassMovingThingsTriggersAndTheIgnored) {
    crate("Tank", {0, 0, 4});  // a body: moves, so it is no scenery
    auto& zone = crate("Zone", {0, 0, 6}, {4, 4, 1}, false);
    zone.get<BoxCollider>()->isTrigger = true;
    auto& house = crate("House", {0, 0, 10}, {4, 4, 1}, false);
    auto& tree = h.make("Tree");  // trunk and crown as one box list, as buildings are
    tree.setPosition({0, 0, 20});
    auto& shapes = tree.add<MeshCollider>();
    // The trunk covers y from -2 to 2 and the crown from 4.5 to 5.5, so a ball at height 0 passes
    // below the crown. The trunk gives 20 - 0.5 - 0.5 = 19; the wider crown would give 18.
    shapes.boxCenters = {{0, 5, 0}, {0, 0, 0}};
    shapes.boxSizes = {{3, 1, 3}, {1, 4, 1}};
    build();
    RayHit hit;
    // The zone is a trigger, so it would not stop the ball even without the tank before it.
    ASSERT_TRUE(physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.object->name(), "Tank") << "by default everything solid stops it";
    ASSERT_TRUE(
        physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 50, hit, {.sceneryOnly = true}));
    EXPECT_EQ(hit.object, &house);
    // Ignoring the house as well leaves the tree as the only solid scenery on the line.
    ASSERT_TRUE(physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 50, hit,
                                    {.sceneryOnly = true, .ignore = &house}));
    EXPECT_EQ(hit.collider, &shapes);
    EXPECT_NEAR(hit.distance, 19, 2e-2f) << "the trunk, not the crown";
}

TEST_F(PhysicsTest, ABallThatStartsInsideAShapeIsNotStoppedByIt) {
    // This wall reaches from z = -2 to 2, so the ball starts wholly inside it.
    crate("Wall", {0, 0, 0}, {4, 4, 4}, false);
    auto& far = crate("Far", {0, 0, 10}, {4, 4, 1}, false);
    build();
    RayHit hit;
    ASSERT_TRUE(physics::sphereCast(h.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.object, &far) << "as with rays";
    EXPECT_NEAR(hit.distance, 9.0f, 2e-2f);
}

}  // namespace
}  // namespace iron
