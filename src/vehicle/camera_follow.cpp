// Trailing the mech's pelvis.
#include "vehicle/camera_follow.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace iron {

void CameraFollow::onFirstFrame() {
    mechTransform = scene()->find("mech");
    pelvis = scene()->findPath(kPelvisPath);
    // Taken once in world axes, so the camera keeps this offset even when the mech turns.
    offset = object().position() - IRON_REQUIRED(pelvis).position();
}

void CameraFollow::onLateFrame() {
    const Vec3 goal = IRON_REQUIRED(pelvis).position() + offset;
    // A 0.5 s frame gives a factor of 1.5; the clamp holds it at 1, landing on the goal instead of
    // overshooting.
    object().setPosition(
        lerpClamped(object().position(), goal, frameTime().frameStep() * kFollowRate));
}

}  // namespace iron
