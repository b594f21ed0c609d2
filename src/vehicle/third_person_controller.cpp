// The axis-driven walker's physics tick.
#include "vehicle/third_person_controller.h"

#include "platform/anim/animation_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/input/platform_axes.h"
#include "platform/physics/body.h"

namespace iron {

void ThirdPersonController::onFirstFrame() {
    thisRigidBody = object().get<Body>();
    thisAnimator = object().get<AnimationController>();
}

void ThirdPersonController::onPhysicsTick() {
    const float dt = frameTime().delta();
    // Scaled by the tick length, so the field is a rate: a speed of 90 with the axis at 1 and a
    // tick of 0.02 s gives 1.8 degrees.
    horizontalInput = platformAxes().axis("Horizontal") * moveSpeed * dt;
    verticalInput = platformAxes().axis("Vertical") * turnSpeed * dt;
    turn = Quat::euler(0, horizontalInput, 0);
    // Both references are fetched before anything turns or moves.
    Body& body = IRON_REQUIRED(thisRigidBody);
    AnimationController& anim = IRON_REQUIRED(thisAnimator);
    body.moveRotation(object().rotation() * turn);
    anim.setFloat("SpeedMultiplier", verticalInput);
    object().translate(Vec3(0, 0, verticalInput), Space::Self);
    // Zero exactly: a walker that only turns on the spot counts as idle, and the smallest step
    // forward or back does not.
    anim.setBool("IsIdle", verticalInput == 0);
}

}  // namespace iron
