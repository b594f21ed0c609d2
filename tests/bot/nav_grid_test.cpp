// NavGrid: the way round a wall, ends inside blocked cells, the ground and moving bodies not in the
// way, a later build that follows the scenery, and a first map cast ahead over frames.
#include <gtest/gtest.h>

#include "bot/nav_grid.h"
#include "platform/physics/physics.h"
#include "testkit/harness.h"

namespace iron {
namespace {

class NavGridTest : public testing::Test {
  protected:
    NavGridTest() {
        registerPhysicsComponents();
        SceneObject& ground = h.make("Terrain");
        ground.setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>().size = {60, 1, 60};
    }
    /// A wall 2 m thick and 3 m high across x from `x0` to `x1` at `z`.
    void wall(float x0, float x1, float z) {
        SceneObject& w = h.make("Wall");
        w.setPosition({(x0 + x1) / 2, 1.5f, z});
        w.add<BoxCollider>().size = {x1 - x0, 3, 2};
    }
    test::Harness h;
    NavGrid grid;
};

/// The longest step between two points of the way.
float longestStep(const std::vector<Vec3>& way) {
    float longest = 0;
    for (size_t i = 1; i < way.size(); ++i)
        longest = std::max(longest, distance(way[i - 1], way[i]));
    return longest;
}

TEST_F(NavGridTest, TheWayGoesRoundAWallAndNeverThroughIt) {
    wall(-20, 10, 0);
    h.step();  // the world builds what joined at the next frame
    grid.build(h.scene(), 30, 1, 1);
    ASSERT_TRUE(grid.built());
    EXPECT_TRUE(grid.blockedAt({0, 0, 0}));
    EXPECT_FALSE(grid.blockedAt({0, 0, -10}));
    const Vec3 from{0, 0, -10}, to{0, 0, 10};
    std::vector<Vec3> way = grid.path(from, to);
    ASSERT_FALSE(way.empty());
    EXPECT_LT(distance(way.back(), to), 1.0f);
    EXPECT_LT(distance(from, way.front()), 2.2f) << "the start cell's neighbour";
    EXPECT_LT(longestStep(way), 1.5f) << "neighbouring cells only";
    for (const Vec3& p : way) EXPECT_FALSE(grid.blockedAt(p)) << p;
    // Round the open end at x = 10, not the far one at -20.
    float east = -100;
    for (const Vec3& p : way) east = std::max(east, p.x);
    EXPECT_GT(east, 10.0f);
}

TEST_F(NavGridTest, EndsInsideSomethingStartAndStopAtTheNearestFreeCell) {
    wall(-5, 5, 0);
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    std::vector<Vec3> way = grid.path({0, 0, 0}, {0, 0, 8});
    ASSERT_FALSE(way.empty());
    EXPECT_LT(distance(way.back(), {0, 0, 8}), 1.0f);
}

TEST_F(NavGridTest, TheGroundAndMovingBodiesAreNotObstacles) {
    SceneObject& tank = h.make("EnemyTank");
    tank.setPosition({0, 1, 0});
    tank.add<Body>();
    tank.add<BoxCollider>().size = {3, 2, 5};
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    EXPECT_FALSE(grid.blockedAt({0, 0, 0}));
    EXPECT_FALSE(grid.blockedAt({20, 0, 20}));
    EXPECT_EQ(grid.path({0, 0, -10}, {0, 0, 10}).size(), 20u) << "straight through";
}

TEST_F(NavGridTest, ABodyStandingOnAWallDoesNotHideIt) {
    wall(-5, 5, 0);
    SceneObject& tank = h.make("EnemyTank");
    tank.setPosition({0, 4, 0});
    tank.add<Body>().isKinematic = true;
    tank.add<BoxCollider>().size = {3, 1, 3};
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    EXPECT_TRUE(grid.blockedAt({0, 0, 0}));
}

TEST_F(NavGridTest, BuildingAgainFollowsScenery) {
    wall(-5, 5, 0);
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    ASSERT_TRUE(grid.blockedAt({0, 0, 0}));
    ASSERT_FALSE(grid.blockedAt({0, 0, 10}));

    // A wreck appears, the wall is moved away, then removed.
    SceneObject& wreck = h.make("Wreck");
    wreck.setPosition({0, 1, 10});
    wreck.add<BoxCollider>().size = {3, 2, 3};
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    EXPECT_TRUE(grid.blockedAt({0, 0, 10})) << "what joined";
    EXPECT_TRUE(grid.blockedAt({0, 0, 0})) << "what stayed";

    SceneObject* wall = h.scene().find("Wall");
    ASSERT_NE(wall, nullptr);
    wall->setPosition({0, 1.5f, -20});
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    EXPECT_FALSE(grid.blockedAt({0, 0, 0})) << "where it was";
    EXPECT_TRUE(grid.blockedAt({0, 0, -20})) << "where it went";

    h.scene().remove(*wall);
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    EXPECT_FALSE(grid.blockedAt({0, 0, -20})) << "what left";
    EXPECT_TRUE(grid.blockedAt({0, 0, 10}));
}

/// Every cell's blocked state, row by row, for comparing two maps.
std::vector<bool> cellsOf(const NavGrid& grid, float halfExtent, float cell) {
    std::vector<bool> out;
    for (float z = -halfExtent + cell / 2; z < halfExtent; z += cell)
        for (float x = -halfExtent + cell / 2; x < halfExtent; x += cell)
            out.push_back(grid.blockedAt({x, 0, z}));
    return out;
}

TEST_F(NavGridTest, AMapCastAheadIsTheMapBuiltAtOnceEvenWhenTheSceneryChangesHalfWay) {
    wall(-5, 5, 0);
    wall(-20, -10, 15);
    h.step();
    NavGrid whole;
    whole.build(h.scene(), 30, 1, 1);

    grid.prepare(h.scene(), 10, 30, 1, 1);
    EXPECT_FALSE(grid.built()) << "only build makes the map";
    for (int i = 0; i < 100; ++i) grid.prepare(h.scene(), 10, 30, 1, 1);
    grid.build(h.scene(), 30, 1, 1);
    ASSERT_TRUE(grid.built());
    EXPECT_EQ(cellsOf(grid, 30, 1), cellsOf(whole, 30, 1));

    // Half cast, then the wall moves: the rays cast before it moved are not kept.
    NavGrid half;
    half.prepare(h.scene(), 10, 30, 1, 1);
    SceneObject* moved = h.scene().find("Wall");
    ASSERT_NE(moved, nullptr);
    moved->setPosition({0, 1.5f, -20});
    h.step();
    half.prepare(h.scene(), 10, 30, 1, 1);
    half.build(h.scene(), 30, 1, 1);
    NavGrid after;
    after.build(h.scene(), 30, 1, 1);
    EXPECT_TRUE(half.blockedAt({0, 0, -20}));
    EXPECT_FALSE(half.blockedAt({0, 0, 0}));
    EXPECT_EQ(cellsOf(half, 30, 1), cellsOf(after, 30, 1));
}

TEST_F(NavGridTest, EverySearchFindsTheWayAFreshMapFinds) {
    // Walls with gaps and a closed pen at (15, 15): searches that reach far, that reach all of
    // the map without finding their end, and short ones, in turn. None may be led by what an
    // earlier one found, and a rebuilt map of another size is searched afresh.
    wall(-25, 20, -5);
    wall(-20, 25, 8);
    wall(10, 20, 10);
    wall(10, 20, 20);
    SceneObject& w = h.make("Wall");
    w.setPosition({10, 1.5f, 15});
    w.add<BoxCollider>().size = {2, 3, 12};
    SceneObject& e = h.make("Wall");
    e.setPosition({20, 1.5f, 15});
    e.add<BoxCollider>().size = {2, 3, 12};
    h.step();
    grid.build(h.scene(), 30, 1, 1);
    const struct {
        Vec3 from, to;
    } searches[] = {
        {{0, 0, -20}, {0, 0, 20}},  {{15, 0, 15}, {-20, 0, -20}}, {{-20, 0, 20}, {15, 0, 15}},
        {{0, 0, -20}, {2, 0, -18}}, {{25, 0, -25}, {-25, 0, 25}}, {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 20}, {0, 0, -20}},
    };
    for (float cell : {1.0f, 2.0f}) {
        grid.build(h.scene(), 30, cell, 1);
        for (int round = 0; round < 2; ++round)
            for (const auto& s : searches) {
                NavGrid fresh;
                fresh.build(h.scene(), 30, cell, 1);
                std::vector<Vec3> way;
                grid.path(s.from, s.to, way);
                EXPECT_EQ(way, fresh.path(s.from, s.to))
                    << "cell " << cell << " from " << s.from << " to " << s.to;
            }
    }
    EXPECT_TRUE(grid.path({0, 0, 0}, {15, 0, 15}).empty()) << "the pen has no way in";
}

TEST(NavGrid, WithoutAMapThereIsNoWay) {
    NavGrid grid;
    EXPECT_FALSE(grid.built());
    EXPECT_TRUE(grid.path({0, 0, 0}, {5, 0, 5}).empty());
    EXPECT_FALSE(grid.blockedAt({0, 0, 0}));
}

}  // namespace
}  // namespace iron
