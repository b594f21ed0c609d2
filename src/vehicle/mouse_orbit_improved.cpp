// The orbit camera's step: turn by the touch axes, aim, then sit behind the orbit point.
#include "vehicle/mouse_orbit_improved.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/look_drag.h"
#include "platform/input/touch_axes.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "progress/player_settings.h"

namespace iron {

Ref<MouseOrbitImproved> MouseOrbitImproved::instance;

namespace {
// The screen height `dragTurn` is given for.
constexpr float kReferenceHeight = 720;
}  // namespace

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return math::clamp(angle, min, max);
}

Vec2 MouseOrbitImproved::dragTurnNow() {
    // Read at each drag: a setting changed on a panel counts from the next drag on. An unusable
    // stored value reads as the designer's default, with a warning.
    const int32_t sensitivity = settings::read(keys::MouseSensitivity, defaultSensitivity);
    const bool inverted = settings::read(keys::MouseInvertY, defaultInvertY ? 1 : 0) == 1;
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

    // The speeds were tuned as a turn of speed x 0.02 per frame of 0.02 s: each frame now turns
    // by its share of that, speed x its step, so the camera turns as fast at 144 frames a
    // second as at 50 (where the turn is what it was, to the bit). Real time, as the touch
    // axes smooth: the camera turns while the game is frozen.
    const float step = frameTime().realFrameStep();
    const float h = touchAxes().axis("Horizontal");
    const float v = touchAxes().axis("Vertical");
    x += h * xSpeed * distance * step;
    y -= v * ySpeed * step;
    if (lookDrag().pixels() != Vec2()) {
        const Vec2 turn = dragTurnNow();
        x += turn.x;
        y += turn.y;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quat rotation = Quat::euler(y, x, 0);

    // Aimed along last tick's view, from a unit above the camera, through the robot it circles
    // (a camera pulled in close behind it must not aim at its own back).
    RayOptions aim;
    aim.ignore = orbitPoint->parent();
    if (physics::rayCast(*scene(), object().position() + Vec3::up(), object().forward(), kAimRange,
                         hit, aim)) {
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
    object().setPosition(clearance_.place(*scene(), inside, pov, position, step));
}

}  // namespace iron
