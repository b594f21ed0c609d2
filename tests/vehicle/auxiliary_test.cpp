// The auxiliary pieces: the mech-following camera, the cut-scene robot's material, and the
// axis-driven walker.
#include <gtest/gtest.h>

#include "platform/input/platform_axes.h"
#include "platform/input/touch_axes.h"
#include "platform/prefs/prefs.h"
#include "platform/visual/mesh_renderer.h"
#include "vehicle_fixture.h"

namespace iron::test {
namespace {

// Puts three separate components into small headless scenes: a camera that eases after a pelvis
// object, a setter that gives renderers the material of the stored vehicle, and a walker driven by
// axes. Each fixture resets the shared state before building its objects, and the last two keep
// their object inactive until its fields are filled. The tests then change positions, stored
// preferences or axis values, and step or reactivate to see the effect.
class CameraFollowTest : public testing::Test {
  protected:
    CameraFollowTest() {
        resetForVehicleTest();
        SceneObject& mech = h.make("mech");
        // Built from the inside out as mech/Mech/Root/Pelvis. The camera is never handed the
        // pelvis, so the component has to find it in this tree.
        pelvis = &h.make("Pelvis", &h.make("Root", &h.make("Mech", &mech)));
        pelvis->setPosition(Vec3(0, 1, 0));
        camera = &h.make("FollowCamera");
        camera->setPose(Vec3(0, 5, -10), Quat::euler(20, 0, 0));
        camera->add<CameraFollow>();
        // Both poses must be set before this step, because the offset is the camera's position
        // minus the pelvis's: (0, 5, -10) - (0, 1, 0).
        h.step(1);  // first frame: offset (0, 4, -10)
    }
    Harness h;
    SceneObject* pelvis = nullptr;
    SceneObject* camera = nullptr;
};

TEST_F(CameraFollowTest, ClosesThreeTimesTheFrameTimeOfTheGapEachFrame) {
    EXPECT_EQ(camera->position(), Vec3(0, 5, -10));
    EXPECT_EQ(camera->get<CameraFollow>()->pelvis.get(), pelvis);
    // The camera's goal moves to x = 10. A frame closes 3 / 60 = 0.05 of the gap: first 0.5, then
    // 0.05 x 9.5 = 0.475 more, which makes 0.975.
    pelvis->setPosition(Vec3(10, 1, 0));
    h.step(1);
    EXPECT_NEAR(camera->position().x, 0.5f, 1e-4f) << "5% at 60 frames a second";
    h.step(1);
    EXPECT_NEAR(camera->position().x, 0.975f, 1e-4f);
    EXPECT_NEAR(camera->position().y, 5, 1e-4f);
    EXPECT_EQ(camera->rotation(), Quat::euler(20, 0, 0)) << "the rotation is left alone";

    // With no scaled time passing, the share of the gap closed per frame is zero, however many
    // frames run.
    h.time().setTimeScale(0);
    h.step(30);
    EXPECT_NEAR(camera->position().x, 0.975f, 1e-4f);
    h.time().setTimeScale(1);
    // After 300 frames 0.95^300 of the gap is left, far less than the tolerance.
    h.step(300);
    EXPECT_NEAR(camera->position().x, 10, 1e-3f);
}

TEST(CameraFollowAloneTest, WithoutTheMechTheCameraStaysAndSaysWhy) {
    Harness h;
    resetForVehicleTest();
    SceneObject& camera = h.make("FollowCamera");
    camera.setPosition(Vec3(1, 2, 3));
    camera.add<CameraFollow>();
    h.step(3);
    EXPECT_EQ(camera.position(), Vec3(1, 2, 3));
    EXPECT_TRUE(h.log().contains("CameraFollow.pelvis is not set"));
}

// Each call makes a separate material, coloured while it can still be changed and then shared as
// const.
Media<Material> materialOf(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return Media<Material>(std::shared_ptr<const Material>(m));
}

class RobomaterialTest : public testing::Test {
  protected:
    RobomaterialTest() {
        resetForVehicleTest();
        figure = &h.make("CutSceneRobot");
        // Held inactive so that each test can store a vehicle before the component reads it on
        // activation.
        figure->setActive(false);
        setter = &figure->add<CutSceneRobomaterialSet>();
        // The position in the list is the vehicle index: 0 red, 1 green, 2 blue.
        for (Color c : {Color::red(), Color::green(), Color(0, 0, 1, 1)})
            setter->RoboMaterial.push_back(materialOf(c));
        for (const char* part : {"Body", "Arm"}) {
            auto& r = h.make(part, figure).add<MeshRenderer>();
            renderers.push_back(&r);
            setter->RoboRenderer.emplace_back(&r);
        }
    }
    Harness h;
    SceneObject* figure = nullptr;
    CutSceneRobomaterialSet* setter = nullptr;
    std::vector<MeshRenderer*> renderers;
};

TEST_F(RobomaterialTest, EveryRendererShowsTheEquippedVehiclesMaterialInItsOwnCopy) {
    PrefsStore::shared().write("Equiped", 2);
    figure->setActive(true);
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->surfaceColor(), Color(0, 0, 1, 1));
    // Separate copies, so that a change to one renderer's material does not show on the other.
    EXPECT_NE(renderers[0]->material.get(), renderers[1]->material.get());

    // Read again at each activation.
    figure->setActive(false);
    PrefsStore::shared().write("Equiped", 1);
    figure->setActive(true);
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->surfaceColor(), Color::green());
}

TEST_F(RobomaterialTest, AStoredVehiclePastTheMaterialsFallsBackToVehicleZero) {
    // The three materials take indices 0 to 2, so 3 is the first one outside.
    PrefsStore::shared().write("Equiped", 3);
    figure->setActive(true);
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->surfaceColor(), Color::red());
    EXPECT_TRUE(h.log().contains("\"Equiped\" 3"));
}

class ThirdPersonTest : public testing::Test {
  protected:
    // With steps of 0.02 seconds, 50 frames make one second.
    ThirdPersonTest() : h(0.02f) {
        resetForVehicleTest();
        walker = &h.make("Walker");
        walker->setActive(false);
        Body& body = walker->add<Body>();
        // Kinematic and without gravity, so that the controller alone accounts for any movement
        // the tests measure.
        body.isKinematic = true;
        body.useGravity = false;
        anim = &walker->add<AnimationController>();
        controller = &walker->add<ThirdPersonController>();
        controller->moveSpeed = 90;  // degrees a second at full "Horizontal"
        controller->turnSpeed = 4;   // units a second at full "Vertical"
        walker->setActive(true);
    }
    Harness h;
    SceneObject* walker = nullptr;
    AnimationController* anim = nullptr;
    ThirdPersonController* controller = nullptr;
};

TEST_F(ThirdPersonTest, AxesAtRestNeitherTurnNorMove) {
    h.step(10);
    EXPECT_EQ(walker->position(), Vec3::zero());
    EXPECT_EQ(walker->rotation(), Quat::identity());
    EXPECT_TRUE(anim->getBool("IsIdle"));
    EXPECT_FLOAT_EQ(anim->getFloat("SpeedMultiplier"), 0);
}

TEST_F(ThirdPersonTest, VerticalMovesForwardByTurnSpeedAndHorizontalTurnsByMoveSpeed) {
    touchAxes().setAxisValue("Vertical", 1);  // the other layer: ignored
    touchAxes().update(10);
    h.step(5);
    EXPECT_EQ(walker->position(), Vec3::zero());

    // One second at -1 x 4 units a second ends at z = -4.
    platformAxes().setAxis("Vertical", -1);
    h.step(50);
    EXPECT_NEAR(walker->position().z, -4, 1e-3f);
    EXPECT_FALSE(anim->getBool("IsIdle"));
    // The multiplier is the signed distance of a single frame, -4 x 0.02 = -0.08, not the speed
    // per second.
    EXPECT_NEAR(anim->getFloat("SpeedMultiplier"), -4 * 0.02f, 1e-5f);

    // Released before turning, so that z should stay at -4 while one second at 90 degrees a second
    // brings the yaw to 90.
    platformAxes().setAxis("Vertical", 0);
    platformAxes().setAxis("Horizontal", 1);
    h.step(50);
    EXPECT_NEAR(walker->eulerAngles().y, 90, 1e-2f);
    EXPECT_NEAR(walker->position().z, -4, 1e-3f) << "turning does not move it";
    EXPECT_TRUE(anim->getBool("IsIdle")) << "turning on the spot counts as idle";
}

}  // namespace
}  // namespace iron::test
