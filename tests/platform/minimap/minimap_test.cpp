// The minimap: the player the game sets and the markers measured around it.
#include <gtest/gtest.h>

#include "platform/minimap/minimap.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Puts the player at (10, 0, 10) rather than the origin, so a marker's offset differs from its
// position and a missing subtraction shows. The minimap is shared between tests, hence the reset
// on both sides.
class MinimapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerMinimapComponents();
        resetMinimap();
        tank = &h.make("Tank");
        tank->setPosition({10, 0, 10});
        minimap().setPlayer(tank);
    }
    void TearDown() override { resetMinimap(); }
    MinimapMarker& marker(const char* name, Vec3 at, MarkerKind kind = MarkerKind::Enemy) {
        auto& o = h.make(name);
        o.setPosition(at);
        auto& m = o.add<MinimapMarker>();
        m.kind = kind;
        return m;
    }
    test::Harness h;
    SceneObject* tank = nullptr;
};

TEST_F(MinimapTest, MarkersWithinTheRadiusAsGroundOffsets) {
    marker("Near", {13, 5, 14});  // 5 m away on the ground, height ignored
    // 90 units east of the player, beyond the 50 asked for, and not kept on the rim, so it is left
    // out.
    marker("Far", {100, 0, 10});
    auto& zone = marker("SaveZone", {10, 0, -90}, MarkerKind::SaveZone);
    zone.keepOnRim = true;
    auto blips = minimap().markersAround(50);
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_EQ(blips[0].object->name(), "Near");
    // World x becomes the offset's x and world z its y: 13 - 10 = 3 and 14 - 10 = 4, at distance
    // 5.
    EXPECT_EQ(blips[0].offset, Vec2(3, 4));
    EXPECT_FLOAT_EQ(blips[0].distance, 5);
    EXPECT_FALSE(blips[0].onRim);
    // The save zone is 100 m south: kept, pulled in to the rim.
    EXPECT_EQ(blips[1].kind, MarkerKind::SaveZone);
    EXPECT_TRUE(blips[1].onRim);
    EXPECT_EQ(blips[1].offset, Vec2(0, -50));
    // Only the drawn offset is shortened to 50; the distance stays the real -90 - 10 = 100 units.
    EXPECT_FLOAT_EQ(blips[1].distance, 100);
}

TEST_F(MinimapTest, MarkersComeAndGoWithTheirObjects) {
    auto& a = marker("A", {11, 0, 10});
    auto& b = marker("B", {12, 0, 10});
    EXPECT_EQ(minimap().markerCount(), 2u);
    // An inactive object keeps its marker component but gives no blip.
    a.object().setActive(false);
    EXPECT_EQ(minimap().markersAround(50).size(), 1u);
    a.object().setActive(true);
    h.scene().remove(b.object());
    auto blips = minimap().markersAround(50);
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_EQ(blips[0].object, &a.object());
}

TEST_F(MinimapTest, PlayerSwapAndRemoval) {
    marker("Enemy", {20, 0, 10});
    auto& robot = h.make("Robot");
    robot.setPosition({20, 0, 20});
    minimap().setPlayer(&robot);  // a transformation swap
    EXPECT_EQ(minimap().player(), &robot);
    // The enemy at (20, 10) on the ground is measured from the robot at (20, 20).
    EXPECT_EQ(minimap().markersAround(50)[0].offset, Vec2(0, -10));
    h.scene().remove(robot);
    EXPECT_EQ(minimap().player(), nullptr);
    // The enemy still exists, but without a player there is no centre to measure from.
    EXPECT_TRUE(minimap().markersAround(50).empty());
}

TEST_F(MinimapTest, TurningWithThePlayerPutsItsHeadingUp) {
    tank->setEulerAngles({0, 90, 0});  // facing east
    EXPECT_NEAR(minimap().playerHeading(), 90, 1e-3);
    marker("East", {15, 0, 10});
    marker("North", {10, 0, 15});
    // Offsets are now turned by the heading of 90 degrees: east (5, 0) becomes (0, 5), and north
    // (0, 5) becomes (-5, 0).
    minimap().turnsWithPlayer = true;
    auto blips = minimap().markersAround(50);
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_NEAR(blips[0].offset.x, 0, 1e-4);  // ahead
    EXPECT_NEAR(blips[0].offset.y, 5, 1e-4);
    EXPECT_NEAR(blips[1].offset.x, -5, 1e-4);  // to the left
    EXPECT_NEAR(blips[1].offset.y, 0, 1e-4);
}

}  // namespace
}  // namespace iron
