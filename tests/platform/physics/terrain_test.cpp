// The ground: height grid, heightAt on the collision surface, bad grids.
#include <cmath>

#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;

// Builds a rolling 33 by 33 terrain that the tests share. Its corner sits at -50 on x and z and
// its size is 100, so it is centred on the origin and runs from -50 to 50. The 33 samples span 32
// cells of 3.125 each.
TerrainCollider& hills(test::Harness& h, float height = 3) {
    auto& ground = h.make("Terrain");
    ground.setPosition({-50, 2, -50});
    auto& t = ground.add<TerrainCollider>();
    const int n = 33;
    std::vector<float> heights;
    // Samples go in row by row, with the column changing fastest. Swapping the loops would
    // transpose the hills, since the two waves have different frequencies.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            heights.push_back(std::sin(float(c) * 0.4f) * std::cos(float(r) * 0.3f));
    t.setHeights(n, n, heights, {100, height, 100});
    return t;
}

TEST_F(PhysicsTest, HeightAtIsWhereRaysMeetTheGround) {
    TerrainCollider& t = hills(h);
    build();
    // The origin falls exactly on sample 16 of both axes. The last point lies about 0.48 and 0.51
    // of the way across its cell, near the centre, where a smoothly blended height can differ from
    // that of flat triangles.
    for (Vec3 p :
         {Vec3(0, 0, 0), Vec3(13.7f, 0, -21.2f), Vec3(-44.4f, 0, 31.9f), Vec3(1.5f, 0, 1.6f)}) {
        RayHit hit;
        ASSERT_TRUE(world().rayCast({p.x, 50, p.z}, {0, -1, 0}, 100, hit));
        EXPECT_NEAR(hit.point.y, t.heightAt(p.x, p.z), 2e-3f) << p;
        EXPECT_EQ(hit.object, &t.object());
        EXPECT_GT(hit.normal.y, 0.5f);
    }
}

TEST_F(PhysicsTest, BallsComeToRestOnTheGround) {
    TerrainCollider& t = hills(h, 1.5f);  // gentle enough that a ball that cannot roll stays put
    std::vector<SceneObject*> balls;
    for (Vec3 p :
         {Vec3(0, 0, 0), Vec3(13.7f, 0, -21.2f), Vec3(-44.4f, 0, 31.9f), Vec3(1.5f, 0, 1.6f)}) {
        balls.push_back(&ball("Ball", {p.x, t.heightAt(p.x, p.z) + 3, p.z}, 0.3f));
        // Without rotation a ball cannot roll downhill, so only sliding could carry it away.
        balls.back()->get<Body>()->freezeRotation = true;
    }
    h.step(150);
    for (auto* b : balls) {
        // Compares with the ground under the resting place, not the drop point, so a small slide
        // does no harm.
        Vec3 p = b->position();
        EXPECT_NEAR(p.y - 0.3f, t.heightAt(p.x, p.z), 0.03f) << p;
    }
}

TEST_F(PhysicsTest, HeightAtBeyondTheGridUsesItsEdge) {
    TerrainCollider& t = hills(h);
    EXPECT_FLOAT_EQ(t.heightAt(-500, -500), t.heightAt(-50, -50));
    EXPECT_FLOAT_EQ(t.heightAt(500, 0), t.heightAt(50, 0));
}

struct BadGrid {
    int columns, rows;
    size_t samples;
    Vec3 size;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadGrid.
void PrintTo(const BadGrid& g, std::ostream* os) {
    *os << g.columns << " x " << g.rows << ", " << g.samples << " samples";
}

class BadGridTest : public PhysicsTest, public ::testing::WithParamInterface<BadGrid> {};

TEST_P(BadGridTest, IsReportedAndLeftOut) {
    const BadGrid& g = GetParam();
    auto& ground = h.make("Terrain");
    auto& t = ground.add<TerrainCollider>();
    // The sample count is given apart from the dimensions so that the two can disagree.
    t.setHeights(g.columns, g.rows, std::vector<float>(g.samples, 1.0f), g.size);
    h.step();
    EXPECT_TRUE(h.log().contains(g.message)) << testing::PrintToString(h.log().texts());
    EXPECT_TRUE(h.log().contains("TerrainCollider on /Terrain"));
    EXPECT_FALSE(t.isInWorld());
    // The samples are all 1, so a height of 0 shows that the rejected grid is not consulted.
    EXPECT_FLOAT_EQ(t.heightAt(0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, BadGridTest,
    ::testing::Values(BadGrid{1, 5, 5, {10, 1, 10}, "at least 2 columns and 2 rows"},
                      BadGrid{4, 4, 15, {10, 1, 10}, "needs 16 heights (it has 15)"},
                      BadGrid{4, 4, 16, {0, 1, 10}, "size must be above 0"}));

}  // namespace
}  // namespace iron
