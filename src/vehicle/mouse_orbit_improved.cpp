// The orbit camera's step: turn by the touch axes, aim, then sit behind the orbit point.
#include "vehicle/mouse_orbit_improved.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/look_drag.h"
#include "platform/input/touch_axes.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"

namespace iron {

Ref<MouseOrbitImproved> MouseOrbitImproved::instance;

namespace {
// The turn at full deflection is speed x this per 0.02 s, the frame the camera speeds were
// tuned at. Each frame turns by its share of that, so the camera turns as fast at 144 frames
// a second as at 50 (where a frame's step is exactly this, and the turn as before).
constexpr float kTunedFrame = 0.02f;
// The screen height `dragTurn` is given for.
constexpr float kReferenceHeight = 720;
constexpr const char* kSensitivityKey = "MouseSensitivity";
constexpr const char* kInvertKey = "MouseInvertY";
}  // namespace

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return math::clamp(angle, min, max);
}

Vec2 MouseOrbitImproved::dragTurnNow() {
    // Read at each drag: a setting changed on a panel counts from the next drag on.
    PrefsStore& prefs = PrefsStore::shared();
    int32_t sensitivity = prefs.read(kSensitivityKey, defaultSensitivity);
    if (sensitivity < kMinSensitivity || sensitivity > kMaxSensitivity) {
        if (sensitivity != reportedSensitivity_)
            log::warning(std::string("the stored \"") + kSensitivityKey + "\" of " +
                         std::to_string(sensitivity) + " is not a sensitivity from " +
                         std::to_string(kMinSensitivity) + " to " +
                         std::to_string(kMaxSensitivity) + " percent; using " +
                         std::to_string(defaultSensitivity));
        reportedSensitivity_ = sensitivity;
        sensitivity = std::clamp(defaultSensitivity, kMinSensitivity, kMaxSensitivity);
    }
    const int32_t invert = prefs.read(kInvertKey, defaultInvertY ? 1 : 0);
    bool inverted = invert == 1;
    if (invert != 0 && invert != 1) {
        if (invert != reportedInvert_)
            log::warning(std::string("the stored \"") + kInvertKey + "\" of " +
                         std::to_string(invert) + " is neither 0 nor 1; using " +
                         (defaultInvertY ? "1" : "0"));
        reportedInvert_ = invert;
        inverted = defaultInvertY;
    }
    const float perPixel =
        dragTurn * (float(sensitivity) / 100.0f) * (kReferenceHeight / uiScreenSize().y);
    const Vec2 drag = lookDrag().pixels();
    // Dragging up raises the view, which is a lower pitch.
    return {drag.x * perPixel, (inverted ? drag.y : -drag.y) * perPixel};
}

void MouseOrbitImproved::onActivate() {
    if (SceneObject* pov = scene()->find("RobotPOV")) target = pov;
    clearance_.reset();  // back on the robot: out as far as the scenery allows at once
}

void MouseOrbitImproved::onFirstFrame() {
    instance = this;
    const Vec3 angles = object().eulerAngles();
    x = angles.y;
    // Euler angles come in 0..360: a rig tilted 5 degrees up reads 355, which the pitch limits
    // would turn into a view straight down. Taken as -180..180 it stays where it was.
    y = math::deltaAngle(0, angles.x);
    rigidbody = object().get<Body>();
    if (Body* body = rigidbody.get()) body->freezeRotation = true;
}

void MouseOrbitImproved::onLateFrame() {
    SceneObject* orbitPoint = target.get();
    if (!orbitPoint) return;

    // Real time, as the touch axes smooth: the camera turns while the game is frozen.
    const float frames = frameTime().realFrameStep() / kTunedFrame;
    const float h = touchAxes().axis("Horizontal");
    const float v = touchAxes().axis("Vertical");
    x += h * xSpeed * distance * kTunedFrame * frames;
    y -= v * ySpeed * kTunedFrame * frames;
    if (lookDrag().pixels() != Vec2()) {
        const Vec2 turn = dragTurnNow();
        x += turn.x;
        y += turn.y;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quat rotation = Quat::euler(y, x, 0);

    // Aimed along last tick's view, from a unit above the camera.
    if (physics::rayCast(*scene(), object().position() + Vec3::up(), object().forward(), kAimRange,
                         hit)) {
        TargetPosition = hit.point;
        const bool enemy = hit.collider && hit.collider->object().hasTag("Enemy");
        tempColor = enemy ? Color::red() : Color::white();
        if (Image* crossHair = CrossHair.get()) crossHair->color = tempColor;
    }

    const Vec3 pov = orbitPoint->position();
    const Vec3 position = rotation * Vec3(0, 0, -distance) + pov;
    // The orbit point sits off the robot's shoulder and may be pushed into a wall; the robot's
    // own middle at that height is surely clear of scenery.
    Vec3 inside = pov;
    if (const SceneObject* robot = orbitPoint->parent())
        inside = Vec3(robot->position().x, pov.y, robot->position().z);
    object().setRotation(rotation);
    object().setPosition(
        clearance_.place(*scene(), inside, pov, position, frameTime().realFrameStep()));
}

}  // namespace iron
