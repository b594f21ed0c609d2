// ChaseCamera: behind and above its target, moving evenly while the physics rate differs.
#include <algorithm>

#include "tracks_fixture.h"

namespace iron {
namespace {

using test::Harness;

// Steps a scene with a gliding body and a ChaseCamera on it, and checks the camera's resting
// place, its evenness, its easing after a turn and its retreat from a wall. The body has no
// gravity or drag, so it moves only by the velocity it is given, and expected positions follow
// from the camera's own distance, height and lookHeight. Each test makes the body first, then the
// camera, and steps before it reads a position.
class ChaseCameraTest : public ::testing::Test {
  protected:
    ChaseCameraTest() { registerTracksComponents(); }
    // 60 frames a second over 50 physics steps a second: frames see 0, 1 or 2 steps.
    Harness h{1.0f / 60.0f};

    /// A body gliding at constant velocity: no gravity, no ground.
    SceneObject& glider(Vec3 velocity) {
        auto& o = h.make("Glider");
        auto& b = o.add<Body>();
        b.useGravity = false;
        b.drag = 0;
        o.add<BoxCollider>();
        b.setVelocity(velocity);
        return o;
    }

    ChaseCamera& camera(SceneObject& target) {
        auto& cam = h.make("Camera").add<ChaseCamera>();
        cam.setTarget(&target);
        return cam;
    }
};

TEST_F(ChaseCameraTest, SitsBehindAndAboveAndLooksAtTheTarget) {
    auto& t = glider({0, 0, 0});
    t.setRotation(Quat::euler(0, 90, 0));  // heading +x
    ChaseCamera& cam = camera(t);
    h.step(2);
    Vec3 p = cam.object().position();
    // With the target at the origin and heading +x, behind is -x. Two frames are enough to get
    // there, so a new camera starts in place and does not ease in.
    EXPECT_EQ(p, Vec3(-cam.distance, cam.height, 0));
    Vec3 look = (Vec3(0, cam.lookHeight, 0) - p).normalized();
    EXPECT_NEAR(angleBetween(cam.object().forward(), look), 0, 0.1f);
    EXPECT_EQ(ChaseCamera::instance(), &cam);
}

TEST_F(ChaseCameraTest, FollowsEvenlyWithoutJitter) {
    auto& t = glider({0, 0, 6});
    ChaseCamera& cam = camera(t);
    // Two seconds of frames let the start of the motion die away, which would otherwise show up as
    // uneven camera steps.
    h.step(120);  // settle into the follow
    std::vector<float> camSteps, targetSteps, rawSteps;
    Vec3 lastCam = cam.object().position();
    Vec3 lastTarget = t.get<Body>()->interpolatedPosition();
    Vec3 lastRaw = t.position();
    // These 60 frames hold only about 50 physics steps, so in some of them the raw pose does not
    // move at all.
    for (int i = 0; i < 60; ++i) {
        h.step();
        camSteps.push_back(distance(cam.object().position(), lastCam));
        targetSteps.push_back(distance(t.get<Body>()->interpolatedPosition(), lastTarget));
        rawSteps.push_back(distance(t.position(), lastRaw));
        lastCam = cam.object().position();
        lastTarget = t.get<Body>()->interpolatedPosition();
        lastRaw = t.position();
    }
    auto spread = [](const std::vector<float>& v) {
        auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        // 0 means every frame moved the same, 1 that some frame did not move. The raw pose goes 6
        // / 50 = 0.12 in a one-step frame and 0 in an empty one, giving 1. The target has to be
        // moving, or this divides by zero.
        return (*hi - *lo) / *hi;
    };
    EXPECT_GT(spread(rawSteps), 0.9f)
        << "the physics pose moves in uneven jumps (the case to guard against)";
    EXPECT_LT(spread(targetSteps), 0.01f) << "the interpolated pose moves the same every frame";
    EXPECT_LT(spread(camSteps), 0.01f) << "and so does the camera";
    // Evenness alone would also pass a camera that falls behind at a steady rate; 0.1 a frame is
    // the target's own speed.
    EXPECT_NEAR(camSteps.back(), 6.0f / 60.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, EasesAfterATurnAndStandsStillWhileFrozen) {
    auto& t = glider({0, 0, 0});
    ChaseCamera& cam = camera(t);
    h.step(2);
    t.setRotation(Quat::euler(0, 180, 0));
    h.step();
    // After the half turn the target heads -z, so the camera's place is now at +z, two distances
    // from where it stood.
    Vec3 behindNow(0, cam.height, cam.distance);
    EXPECT_GT(distance(cam.object().position(), behindNow), 1) << "no jump after the target turns";
    h.time().setTimeScale(0);
    // Taken in the middle of the easing, so a camera that ignored the time scale would visibly
    // move on.
    Vec3 frozen = cam.object().position();
    h.step(30);
    EXPECT_EQ(cam.object().position(), frozen);
    h.time().setTimeScale(1);
    h.step(240);
    EXPECT_NEAR(distance(cam.object().position(), behindNow), 0, 0.01f);
}

TEST_F(ChaseCameraTest, AWallBehindTheTankPullsTheCameraInFrontOfItUntilItGoes) {
    auto& t = glider({0, 0, 0});
    ChaseCamera& cam = camera(t);
    h.step(2);
    const Vec3 look(0, cam.lookHeight, 0);
    const Vec3 behind(0, cam.height, -cam.distance);
    ASSERT_EQ(cam.object().position(), behind);

    auto& wall = h.make("Wall");  // scenery: no body
    // The wall is 0.5 deep, so its face towards the target is at -4 + 0.25 = -3.75. The checks
    // below let the camera stop between -3.3 and -3.2, about half a unit in front.
    wall.setPosition({0, 0, -4});
    wall.add<BoxCollider>().size = {20, 20, 0.5f};
    h.step();
    const Vec3 pulled = cam.object().position();
    EXPECT_GT(pulled.z, -3.75f + 0.45f) << "the camera stops in front of the wall, not in it";
    EXPECT_LT(pulled.z, -3.75f + 0.55f) << "and only as far in as it must";
    const Vec3 view = (look - behind).normalized();
    EXPECT_NEAR(angleBetween(look - pulled, view), 0, 0.1f) << "along the view line";
    EXPECT_NEAR(angleBetween(cam.object().forward(), view), 0, 0.1f);

    h.scene().remove(wall);
    h.step();
    // Measured from the look point, since the camera moves along that line: one frame has to gain
    // over 0.05 yet stay at least 0.5 short of the full distance.
    const float firstStep = distance(cam.object().position(), look);
    EXPECT_GT(firstStep, distance(pulled, look) + 0.05f) << "easing back out";
    EXPECT_LT(firstStep, distance(behind, look) - 0.5f) << "not jumping";
    h.step(120);
    EXPECT_NEAR(distance(cam.object().position(), behind), 0, 0.01f);
}

}  // namespace
}  // namespace iron
