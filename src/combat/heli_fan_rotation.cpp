// HeliFanRotation: the rotor's angle grows by Speed degrees per second of scaled time.
#include "combat/heli_fan_rotation.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/visual/picture_only.h"

namespace iron {

void HeliFanRotation::onFirstFrame() {
    Body = ObjectRef(object());
    // A rotor that carries colliders sweeps them through the world, so it must turn even
    // when nobody sees it; one carrying only drawn blades need not turn then.
    if (onlyMovesThePicture(*this)) stopFrameTicks();
}

void HeliFanRotation::onFrame() {
    rot += frameTime().frameStep() * Speed;
    SceneObject& body = IRON_REQUIRED(Body);
    switch (HeliAxisToRotate) {
        case Axis::X:
            body.setLocalEulerAngles(Vec3(rot, 90, 0));
            break;
        case Axis::Y:
            body.setLocalEulerAngles(Vec3(0, rot, 0));
            break;
        case Axis::Z:
            body.setLocalEulerAngles(Vec3(0, 0, rot));
            break;
        default:
            break;  // an axis value from a bad file: the rotor keeps its rotation
    }
}

void HeliFanRotation::describe(TypeBuilder<HeliFanRotation>& t) {
    t.field("Body", &HeliFanRotation::Body);
    t.field("Speed", &HeliFanRotation::Speed);
    t.field("rot", &HeliFanRotation::rot);
    t.enumField("HeliAxisToRotate", &HeliFanRotation::HeliAxisToRotate, {"X", "Y", "Z"});
}

}  // namespace iron
