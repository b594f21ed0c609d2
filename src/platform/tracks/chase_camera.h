// ChaseCamera: follows a vehicle from behind and above.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/physics/camera_clearance.h"

namespace iron {

/// On the camera's object. Each late frame tick it eases toward a point `distance` behind
/// and `height` above the target (behind along the target's heading) and looks at the point
/// `lookHeight` above it. It follows a body's interpolated pose, so the view moves evenly
/// although the physics steps at its own rate. It stands still while the game is frozen.
/// Buildings, trees and the ground between the look point and the camera pull it in along
/// that line; it eases back out once they are gone.
class ChaseCamera : public Component {
  public:
    ObjectRef target;
    float distance = 8;
    float height = 3.5f;
    float lookHeight = 1.5f;
    /// How quickly it catches up, per second; larger is stiffer.
    float smoothing = 5;

    /// The chase camera switched on last that is still on, or null.
    static ChaseCamera* instance();

    void onActivate() override;
    void onLateFrame() override;
    /// Follows `vehicle` from now on, jumping straight behind it.
    void setTarget(SceneObject* vehicle);

  private:
    bool snap_ = true;
    Vec3 heading_ = Vec3::forward();
    Vec3 follow_;  // the eased spot behind the target, before the scenery pulls the camera in
    CameraClearance clearance_;
};

}  // namespace iron
