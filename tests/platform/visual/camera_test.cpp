// Viewport positions of world points and the choice of the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/visual/visual.h"
#include "testkit/harness.h"

namespace iron {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerVisualComponents();
        resetVisualState();
    }
    void TearDown() override { resetVisualState(); }
    test::Harness h;
};

struct ViewportCase {
    const char* name;
    float right, up;  // multiples of the half extents of the view at the point's depth
    float vx, vy;
};

TEST_F(CameraTest, CentreAndCornersOfTheViewport) {
    // Camera turned to look along +X from (5, 2, 0): the table's points are placed in its frame.
    auto& o = h.make("Cam");
    o.setPosition({5, 2, 0});
    o.setEulerAngles({0, 90, 0});
    auto& cam = o.add<Camera>();
    cam.fieldOfView = 60;
    const float depth = 12;
    const float halfH = depth * std::tan(30 * math::kDegToRad);
    const float halfW = halfH * Camera::kDefaultAspect;
    const ViewportCase cases[] = {
        {"centre", 0, 0, 0.5f, 0.5f},  {"top-right", 1, 1, 1, 1},
        {"bottom-left", -1, -1, 0, 0}, {"top-left", -1, 1, 0, 1},
        {"bottom-right", 1, -1, 1, 0}, {"half right", 0.5f, 0, 0.75f, 0.5f},
    };
    for (const auto& c : cases) {
        Vec3 world = o.position() + o.forward() * depth + o.right() * (c.right * halfW) +
                     o.up() * (c.up * halfH);
        Vec3 v = cam.worldToViewport(world);
        EXPECT_NEAR(v.x, c.vx, 1e-4) << c.name;
        EXPECT_NEAR(v.y, c.vy, 1e-4) << c.name;
        EXPECT_NEAR(v.z, depth, 1e-4) << c.name;
    }
}

TEST_F(CameraTest, AspectRatioWidensTheViewAndBadRatiosAreRefused) {
    auto& cam = h.make("Cam").add<Camera>();
    Camera::setViewportAspect(1.0f);
    // With a square viewport the horizontal half extent equals the vertical one.
    float half = 10 * std::tan(30 * math::kDegToRad);
    EXPECT_NEAR(cam.worldToViewport({half, 0, 10}).x, 1, 1e-4);
    Camera::setViewportAspect(0);
    Camera::setViewportAspect(NAN);
    EXPECT_FLOAT_EQ(Camera::viewportAspect(), 1.0f);
    EXPECT_TRUE(h.log().contains("viewport aspect ratio must be a positive number"));
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepthAndNothingBlowsUp) {
    auto& cam = h.make("Cam").add<Camera>();
    EXPECT_LT(cam.worldToViewport({0, 0, -4}).z, 0);
    Vec3 inPlane = cam.worldToViewport({1, 0, 0});  // in the camera's own plane
    EXPECT_TRUE(std::isfinite(inPlane.x));
    EXPECT_FLOAT_EQ(inPlane.z, 0);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveOneMarkedMain) {
    auto& plain = h.make("Minimap camera").add<Camera>();
    auto& tank = h.make("Tank camera").add<Camera>();
    auto& robot = h.make("Robot camera").add<Camera>();
    tank.isMain = robot.isMain = true;
    EXPECT_EQ(Camera::main(h.scene()), &tank);
    tank.object().setActive(false);
    EXPECT_EQ(Camera::main(), &robot);
    robot.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)plain;
}

TEST_F(CameraTest, MainCameraFollowsSceneOrderNotCreationOrderAndForgetsRemovedOnes) {
    auto& first = h.make("First");
    auto& second = h.make("Second");
    // Made last, but under the first root object: it comes before the second in scene order.
    auto& late = h.make("Late camera", &first).add<Camera>();
    auto& other = second.add<Camera>();
    auto& sameObjectLater = second.add<Camera>();
    late.isMain = other.isMain = sameObjectLater.isMain = true;
    EXPECT_EQ(Camera::main(h.scene()), &late);
    h.scene().remove(late.object());
    EXPECT_EQ(Camera::main(h.scene()), &other);
    second.removeComponent(other);
    EXPECT_EQ(Camera::main(h.scene()), &sameObjectLater);
    h.scene().remove(second);
    EXPECT_EQ(Camera::main(h.scene()), nullptr);
    // A copy of a switched-off template brings a camera of its own once it is created.
    auto& original = h.make("Camera template");
    original.add<Camera>().isMain = true;
    original.setActive(false);
    EXPECT_EQ(Camera::main(h.scene()), nullptr);
    SceneObject& copy = h.scene().copy(original);
    copy.setActive(true);
    EXPECT_EQ(Camera::main(h.scene()), copy.get<Camera>());
}

}  // namespace
}  // namespace iron
