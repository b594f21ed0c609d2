// ThirdPersonController: a simple walker turned and moved by the cross-platform axes.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace iron {

class AnimationController;
class Body;

/// Reads the cross-platform axes (not the touch axes the orbit camera reads). The names are
/// crossed over, as the scenes were tuned with them: `moveSpeed` scales the turn by
/// "Horizontal", `turnSpeed` the forward step by "Vertical".
class ThirdPersonController : public Component {
  public:
    float moveSpeed = 0;                    // degrees of turn per second at full "Horizontal"
    float turnSpeed = 0;                    // units forward per second at full "Vertical"
    Ref<Body> thisRigidBody;                // found on this object on the first frame
    Ref<AnimationController> thisAnimator;  // found on this object on the first frame
    float horizontalInput = 0;              // this physics tick's turn, degrees
    float verticalInput = 0;                // this physics tick's forward step, units
    Quat turn;                              // this physics tick's turn as a rotation

    void onFirstFrame() override;
    /// Turns the body, moves the object forward along its own axes, sets "SpeedMultiplier"
    /// and "IsIdle".
    void onPhysicsTick() override;
};

}  // namespace iron
