// TrackDrive over a height grid: tanks cross its cells without catching on their edges.
#include <cmath>

#include "tracks_fixture.h"

namespace iron {
namespace {

using test::TracksTest;

struct Ground {
    const char* name;
    int samples;   // a side
    float height;  // metres of the tallest hill
};

void PrintTo(const Ground& g, std::ostream* os) {
    *os << g.name << " (" << g.samples << " samples a side)";
}

class TerrainDriveTest : public TracksTest, public ::testing::WithParamInterface<Ground> {
  protected:
    /// The hull's box lifted off the ground, and a capsule along each track under it: a box's
    /// edges catch on the edges between the grid's triangles, the rounded tracks roll over them.
    static void rideOnTracks(SceneObject& tank) {
        auto& hull = *tank.get<BoxCollider>();
        hull.size = {2, 0.6f, 3};
        hull.center = {0, 0.2f, 0};
        for (float x : {-0.7f, 0.7f}) {
            auto& track = tank.add<CapsuleCollider>();
            track.direction = 2;
            track.radius = 0.3f;
            track.height = 3;
            track.center = {x, -0.2f, 0};
        }
    }

    TerrainCollider& ground(const Ground& g) {
        auto& o = h.make("Terrain");
        o.setPosition({-200, 0, -200});
        auto& t = o.add<TerrainCollider>();
        std::vector<float> heights;
        for (int r = 0; r < g.samples; ++r)
            for (int c = 0; c < g.samples; ++c) {
                float x = float(c) / float(g.samples - 1) * 400,
                      z = float(r) / float(g.samples - 1) * 400;
                heights.push_back(0.5f + 0.5f * std::sin(x / 23.0f) * std::cos(z / 31.0f));
            }
        t.setHeights(g.samples, g.samples, heights, {400, g.height, 400});
        return t;
    }
};

TEST_P(TerrainDriveTest, FullThrottleKeepsNearlyTopSpeedAcrossTheCells) {
    TerrainCollider& t = ground(GetParam());
    for (float yaw : {0.0f, 37.0f, 90.0f, 135.0f, 200.0f, 290.0f}) {
        auto& tank = this->tank("Tank", {0, t.heightAt(0, 0) + 0.05f, 0}, yaw, "Player");
        rideOnTracks(tank);
        h.step(20);
        Vec3 start = tank.position();
        drive(tank).throttle = 1;
        h.step(500);  // ten seconds
        Vec3 moved = tank.position() - start;
        float covered = std::hypot(moved.x, moved.z);
        EXPECT_GT(covered, drive(tank).topSpeed * 8 * 0.8f) << "heading " << yaw;
        EXPECT_NEAR(tank.position().y - 0.5f, t.heightAt(tank.position().x, tank.position().z),
                    0.6f)
            << "it rides on the surface, heading " << yaw;
        tank.setActive(false);
        h.step();
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, TerrainDriveTest,
                         ::testing::Values(Ground{"flat", 61, 0}, Ground{"fine flat", 201, 0},
                                           Ground{"rolling hills", 101, 4},
                                           Ground{"steeper hills", 81, 9}));

}  // namespace
}  // namespace iron
