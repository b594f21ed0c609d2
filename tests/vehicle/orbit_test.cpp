// MouseOrbitImproved and BarrelLookAtTarget: the orbit under the touch axes, its limits, the
// aim ray and the crosshair, the orbit point, and the barrel following the aim point.
#include "vehicle/mouse_orbit_improved.h"

#include <gtest/gtest.h>

#include "platform/input/look_drag.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "vehicle_fixture.h"

namespace iron::test {
namespace {

// Tests the orbit camera from its angle arithmetic up to the aim point that the barrel follows.
// The main fixture builds an orbit point, a crosshair and a rig, and activates the rig last so
// that it can find the point by name. The tests set touch axes, a drag or box colliders, step some
// frames, and read back the angles, the camera position, the aim point and the crosshair colour.
// Many take one step before placing boxes, because the camera must first be at its place behind
// the orbit point.
struct ClampCase {
    float angle, min, max, expected;
};

class ClampAngleTest : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, BringsBackOneTurnThenClamps) {
    const ClampCase& k = GetParam();
    EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(k.angle, k.min, k.max), k.expected);
}

// An angle beyond a full turn is moved by 360 once and then clamped: -370 becomes -10, and -400
// becomes -40 and is held at -20. The wide limits show the rest: 725 loses just one turn and stays
// at 365, and exactly -360 is not moved at all.
INSTANTIATE_TEST_SUITE_P(Angles, ClampAngleTest,
                         testing::Values(ClampCase{50, -20, 80, 50}, ClampCase{-30, -20, 80, -20},
                                         ClampCase{100, -20, 80, 80}, ClampCase{-370, -20, 80, -10},
                                         ClampCase{370, -20, 80, 10}, ClampCase{-400, -20, 80, -20},
                                         ClampCase{725, -1000, 1000, 365},
                                         ClampCase{-360, -1000, 1000, -360}));

class OrbitTest : public testing::Test {
  protected:
    OrbitTest() {
        resetForVehicleTest();
        pov = &h.make("RobotPOV");
        pov->setPosition(Vec3(0, 2, 0));
        crossHairObject = &h.make("CrossHair");
        crossHair = &crossHairObject->add<Image>();
        // Green is neither the red nor the white that aiming sets, so a crosshair nobody touched
        // can be told apart.
        crossHair->color = Color(0, 1, 0, 1);
        rig = &h.make("RobotCameraRig");
        // Inactive until `CrossHair` is set, so that activation sees a complete rig.
        rig->setActive(false);
        orbit = &rig->add<MouseOrbitImproved>();
        orbit->CrossHair = crossHair;
        rig->setActive(true);
    }

    /// A box collider of edge `size` at `at`, tagged `tag`.
    SceneObject& box(const std::string& name, Vec3 at, float size,
                     const std::string& tag = "Untagged") {
        SceneObject& o = h.make(name);
        o.setTag(tag);
        o.setPosition(at);
        // The box is centred on its position, so its near face is half an edge closer: at z = 20
        // with size 4 it lies at 18.
        o.add<BoxCollider>().size = Vec3(size, size, size);
        return o;
    }

    // At 50 frames a second each frame turns by the tuned step (2.4 and 12 degrees).
    Harness h{0.02f};
    SceneObject* pov = nullptr;
    SceneObject* crossHairObject = nullptr;
    Image* crossHair = nullptr;
    SceneObject* rig = nullptr;
    MouseOrbitImproved* orbit = nullptr;
};

TEST_F(OrbitTest, TheCameraSitsBehindTheOrbitPointAlongItsView) {
    EXPECT_EQ(orbit->target.get(), pov) << "found by name on activation";
    h.step(1);
    EXPECT_EQ(MouseOrbitImproved::instance.get(), orbit);
    EXPECT_NEAR(distance(rig->position(), pov->position()), 5, 1e-4f);
    EXPECT_EQ(rig->position() + rig->forward() * 5, pov->position());
}

TEST_F(OrbitTest, PitchStopsAtTheLimitsAndYawKeepsGrowing) {
    setTouchAxis("Vertical", 1);
    h.step(5);
    EXPECT_NEAR(orbit->y, -12, 1e-3f) << "2.4 degrees a frame, a positive axis raises the view";
    // Another 100 frames would take the pitch to -252 without the limit.
    h.step(100);
    EXPECT_FLOAT_EQ(orbit->y, -20);
    setTouchAxis("Vertical", -1);
    // Climbing from -20 to 80 takes 42 frames at 2.4 degrees, so the upper limit is reached well
    // within these 100.
    h.step(100);
    EXPECT_FLOAT_EQ(orbit->y, 80);
    EXPECT_EQ(rig->rotation(), Quat::euler(80, 0, 0));

    setTouchAxis("Vertical", 0);
    setTouchAxis("Horizontal", 1);
    h.step(40);
    // 40 frames x 12 degrees; the yaw passes 360 without being brought back.
    EXPECT_NEAR(orbit->GetX(), 480, 1e-2f) << "12 degrees a frame, never wrapped";
    EXPECT_NEAR(distance(rig->position(), pov->position()), 5, 1e-4f);
}

TEST_F(OrbitTest, TheCrosshairTurnsRedOnlyOverAnEnemy) {
    h.step(1);  // the camera now looks along +Z from (0, 2, -5)
    box("Enemy", Vec3(0, 3, 20), 4, "Enemy");
    h.step(2);
    EXPECT_EQ(orbit->tempColor, Color::red());
    EXPECT_EQ(crossHair->color, Color::red());
    EXPECT_NEAR(orbit->TargetPosition.z, 18, 1e-3f) << "the near face of the box";

    h.scene().remove(*h.scene().find("Enemy"));
    box("Wall", Vec3(0, 3, 40), 4);
    h.step(2);
    EXPECT_EQ(crossHair->color, Color::white());
    EXPECT_NEAR(orbit->TargetPosition.z, 38, 1e-3f);

    // Beyond 200 units the ray meets nothing: colour and aim point stay.
    h.scene().remove(*h.scene().find("Wall"));
    // Its near face is at z = 208, which is 213 units from the camera at z = -5. The nearer enemy
    // below has its face at 193, 198 units away and so just in reach.
    box("FarEnemy", Vec3(0, 3, 210), 4, "Enemy");
    h.step(2);
    EXPECT_EQ(crossHair->color, Color::white());
    EXPECT_NEAR(orbit->TargetPosition.z, 38, 1e-3f);
    box("NearEnemy", Vec3(0, 3, 195), 4, "Enemy");
    h.step(2);
    EXPECT_EQ(crossHair->color, Color::red());
}

TEST_F(OrbitTest, TheAimPassesThroughTheRobotItCircles) {
    // The robot's box reaches from z = -1 to 3, between the camera at -5 and the enemy's face at
    // 18.
    SceneObject& robot = box("Robot", Vec3(0, 2, 1), 4, "Player");
    robot.add<Body>().isKinematic = true;
    // Makes the orbit point part of the robot, so the box in the way belongs to what the camera
    // circles. A robot that stopped the ray would put the aim point at -1.
    pov->setParent(&robot);
    h.step(1);  // the camera looks along +Z from (0, 2, -5), the robot in the way
    box("Enemy", Vec3(0, 3, 20), 4, "Enemy");
    h.step(2);
    EXPECT_EQ(crossHair->color, Color::red());
    EXPECT_NEAR(orbit->TargetPosition.z, 18, 1e-3f);
}

TEST_F(OrbitTest, WithoutACrosshairTheAimStillWorks) {
    // Taken away after activation, so the rig has to cope with a null crosshair on each later
    // frame. The image itself stays in the scene and must keep its green.
    orbit->CrossHair = nullptr;
    h.step(1);
    box("Enemy", Vec3(0, 3, 20), 4, "Enemy");
    h.step(2);
    EXPECT_EQ(orbit->tempColor, Color::red());
    EXPECT_EQ(crossHair->color, Color(0, 1, 0, 1));
}

TEST_F(OrbitTest, SceneryBetweenTheOrbitPointAndTheCameraPullsItInUntilItGoes) {
    h.step(1);                                           // looking along +Z from (0, 2, -5)
    SceneObject& wall = box("Wall", Vec3(0, 2, -3), 1);  // its near face at z = -2.5
    wall.get<BoxCollider>()->size = Vec3(20, 20, 1);
    h.step(1);
    // The camera stops half a unit short of the face, at z = -2, where it would otherwise sit at
    // -5.
    EXPECT_NEAR(rig->position().z, -2.5f + 0.5f, 0.05f) << "in front of the wall";
    EXPECT_NEAR(rig->position().x, 0, 1e-4f);
    EXPECT_NEAR(rig->position().y, 2, 1e-4f) << "along the view line";

    h.scene().remove(wall);
    // Pulling in took a single frame, but going back is gradual: the distance grows from about 2
    // to between 2.1 and 3 in this frame, and nears 5 only over the next hundred.
    h.step(1);
    EXPECT_GT(-rig->position().z, 2.1f) << "easing back out";
    EXPECT_LT(-rig->position().z, 3) << "not jumping";
    h.step(100);
    EXPECT_NEAR(rig->position().z, -5, 0.01f);

    // Looking up from low down would put the camera under the ground.
    box("Ground", Vec3(0, 0.5f, 0), 1).get<BoxCollider>()->size = Vec3(100, 1, 100);  // top at 1
    // At a pitch of -20 the full distance would put the camera at height 2 - 5 x sin 20 = 0.29,
    // below the ground's top at 1.
    setTouchAxis("Vertical", 1);
    h.step(20);
    EXPECT_FLOAT_EQ(orbit->y, -20);
    EXPECT_GT(rig->position().y, 1.45f) << "kept above the ground";
    // The camera still faces the orbit point, so it was moved along the view line and not simply
    // lifted.
    EXPECT_NEAR(angleBetween(rig->forward(), pov->position() - rig->position()), 0, 0.1f);
}

struct DragCase {
    const char* what;
    int sensitivity;  // 0: none stored
    int invert;       // -1: none stored
    float yaw, pitch;
    const char* warned = nullptr;  // the key a warning line names
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes the rig from OrbitTest and adds the parameter, so each case starts with a new scene and
// angles.
class OrbitDragTest : public OrbitTest, public testing::WithParamInterface<DragCase> {};

TEST_P(OrbitDragTest, ADragTurnsByHowFarItWentAsThePlayerSetIt) {
    const DragCase& k = GetParam();
    // The marker values leave the key absent, which is how the designer's defaults get tested.
    if (k.sensitivity) PrefsStore::shared().write("MouseSensitivity", k.sensitivity);
    if (k.invert >= 0) PrefsStore::shared().write("MouseInvertY", k.invert);
    h.step(1);
    // Taken after the first step, so that only the turn made by the drag is compared.
    const float x0 = orbit->x, y0 = orbit->y;
    lookDrag().set(Vec2(40, 20));  // right and up, on the 720-pixel-high screen of the tests
    h.step(1);
    // The drag lasts one frame, and the three frames after it must add nothing: the turn depends
    // on the distance dragged, not on time.
    lookDrag().reset();
    h.step(3);
    EXPECT_NEAR(orbit->x - x0, k.yaw, 1e-3f);
    EXPECT_NEAR(orbit->y - y0, k.pitch, 1e-3f) << "a lower pitch raises the view";
    if (k.warned) {
        EXPECT_TRUE(h.log().contains(k.warned));
    }
}

// By default 40 across and 20 up turn 10 and -5 degrees, a quarter of a degree per unit. A
// sensitivity of 200 doubles this and 50 halves it, so 100 matches the default. A rejected value
// affects its own setting alone: with an invert of 7 the sensitivity of 50 still applies, giving 5
// and -2.5.
INSTANTIATE_TEST_SUITE_P(Settings, OrbitDragTest,
                         testing::Values(DragCase{"designer's defaults", 0, -1, 10, -5},
                                         DragCase{"twice as sensitive", 200, -1, 20, -10},
                                         DragCase{"inverted", 0, 1, 10, 5},
                                         DragCase{"a stored sensitivity of 5 is not used", 5, 0, 10,
                                                  -5, "MouseSensitivity"},
                                         DragCase{"an invert of 7 is not used", 50, 7, 5, -2.5f,
                                                  "MouseInvertY"}));

class OrbitRateTest : public testing::TestWithParam<int> {};

TEST_P(OrbitRateTest, ASecondOfTurningTurnsAsFarAtAnyFrameRate) {
    const int rate = GetParam();
    // Needs its own harness because the step of the OrbitTest fixture is fixed at 0.02 seconds.
    Harness rated(1.0f / float(rate));
    resetForVehicleTest();
    rated.make("RobotPOV").setPosition(Vec3(0, 2, 0));
    auto& camera = rated.make("Rig").add<MouseOrbitImproved>();
    rated.step(1);
    const float startX = camera.x, startY = camera.y;
    setTouchAxis("Horizontal", 1);
    // Half an axis keeps the pitch clear of its limit: a full one would ask for 120 degrees in the
    // second, and 80 would stop it.
    setTouchAxis("Vertical", -0.5f);
    rated.step(rate);
    // 12 degrees per 0.02 s across, 2.4 x 0.5 up and down: 600 and 60 in a second.
    EXPECT_NEAR(camera.x - startX, 600, 0.05f) << rate << " frames a second";
    EXPECT_NEAR(camera.y - startY, 60, 0.01f) << rate << " frames a second";
}

// At 50 frames a second the tuned step applies as it is; 60 and 144 show that it is scaled by the
// frame time.
INSTANTIATE_TEST_SUITE_P(FrameRates, OrbitRateTest, testing::Values(50, 60, 144));

TEST(OrbitAloneTest, WithoutARobotPovTheCameraHoldsStill) {
    Harness bare;
    resetForVehicleTest();
    SceneObject& lone = bare.make("Camera");
    lone.setPosition(Vec3(1, 2, 3));
    auto& camera = lone.add<MouseOrbitImproved>();
    // Stands straight ahead of the camera, so an aim ray cast without an orbit point would move
    // `TargetPosition` away from zero.
    SceneObject& enemy = bare.make("Enemy");
    enemy.setTag("Enemy");
    enemy.setPosition(Vec3(1, 3, 10));
    enemy.add<BoxCollider>().size = Vec3(4, 4, 4);
    setTouchAxis("Horizontal", 1);
    bare.step(10);
    EXPECT_EQ(lone.position(), Vec3(1, 2, 3));
    EXPECT_EQ(lone.rotation(), Quat::identity());
    EXPECT_EQ(camera.TargetPosition, Vec3::zero());
    EXPECT_FLOAT_EQ(camera.x, 0);
}

TEST_F(OrbitTest, TheStartingAnglesComeFromTheRigAndItsBodyStopsTurning) {
    SceneObject& other = h.make("OtherRig");
    other.setActive(false);
    // A pitch of -5 is the same rotation as 355; taken as 355 it would be clamped to 80 and the
    // view would jump.
    other.setRotation(Quat::euler(-5, 250, 0));
    Body& body = other.add<Body>();
    body.useGravity = false;
    auto& camera = other.add<MouseOrbitImproved>();
    // Activated once the rotation and the body are in place, since the starting angles and
    // `rigidbody` come from them.
    other.setActive(true);
    h.step(1);
    EXPECT_NEAR(camera.x, 250, 1e-3f);
    EXPECT_NEAR(camera.y, -5, 1e-3f) << "a rig tilted up keeps its view";
    EXPECT_EQ(camera.rigidbody.get(), &body);
    EXPECT_TRUE(body.freezeRotation);
}

TEST_F(OrbitTest, TheBarrelPointsAtTheAimPoint) {
    SceneObject& barrel = h.make("Barrel");
    // Off to the side of the view line, so that copying the camera's direction would not pass for
    // pointing at the aim point.
    barrel.setPosition(Vec3(3, 1, 0));
    barrel.add<BarrelLookAtTarget>();
    h.step(1);
    box("Enemy", Vec3(0, 3, 20), 4, "Enemy");
    h.step(3);
    // Worked out from the orbit's current aim point, not from the box's centre, because the ray
    // ends on the near face.
    const Vec3 toAim = (orbit->TargetPosition - barrel.position()).normalized();
    EXPECT_NEAR((barrel.forward() - toAim).length(), 0, 1e-3f);
}

}  // namespace
}  // namespace iron::test
