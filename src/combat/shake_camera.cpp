// ShakeCamera: the wobble follows the scaled game clock, so a frozen game holds it still.
#include "combat/shake_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/visual/picture_only.h"

namespace iron {

void ShakeCamera::onFirstFrame() {
    Quat q = object().rotation();
    xPos = q.x;
    yPos = q.y;
    zPos = q.z;
    if (onlyMovesThePicture(*this)) stopFrameTicks();
}

float ShakeCamera::wobble(float t, float length) {
    // A captured component of 0 or below has no range to swing over: it stays at 0.
    if (!(length > 0)) return 0;
    return math::pingPong(t, length);
}

void ShakeCamera::onFrame() {
    float t = float(frameTime().gameClock() * 100.0);
    object().setEulerAngles(Vec3(wobble(t, xPos), wobble(t, yPos), wobble(t, zPos + 10)));
}

void ShakeCamera::describe(TypeBuilder<ShakeCamera>& t) {
    t.field("xPos", &ShakeCamera::xPos);
    t.field("yPos", &ShakeCamera::yPos);
    t.field("zPos", &ShakeCamera::zPos);
}

}  // namespace iron
