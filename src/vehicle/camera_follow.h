// CameraFollow: a camera that trails the pelvis of the mech model, eased by frame time.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/values.h"

namespace iron {

class CameraFollow : public Component {
  public:
    PoseRef mechTransform;  // the scene object "mech", found on the first frame
    PoseRef pelvis;         // "/mech/Mech/Root/Pelvis"
    Vec3 offset;            // the camera's starting offset from the pelvis

    /// Finds the mech and its pelvis and keeps the camera's offset from it.
    void onFirstFrame() override;
    /// Closes 3 x frame time of the remaining distance to pelvis + offset (5% a frame at
    /// 60 frames a second, nothing while frozen); the rotation is left alone.
    void onLateFrame() override;

    static constexpr const char* kPelvisPath = "/mech/Mech/Root/Pelvis";
    static constexpr float kFollowRate = 3;
};

}  // namespace iron
