// MouseOrbitImproved: the robot's orbit camera under the touch axes, and the aim ray it casts.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/values.h"
#include "platform/physics/camera_clearance.h"
#include "platform/physics/physics_world.h"
#include "progress/player_settings.h"

namespace iron {

class Body;
class Image;

/// On the robot camera rig. Each late frame tick it turns about `target` by the smoothed touch
/// axes "Horizontal" and "Vertical" (keys, sticks) and by the view drag (mouse, fingers), and
/// aims a ray from itself: the hit point is the robot's aim point, and the crosshair turns red
/// over an enemy. At full deflection it turns `xSpeed` x `distance` and `ySpeed` degrees a
/// second of real time, whatever the frame rate. Buildings, trees and the ground between the
/// orbit point and the camera pull the camera in along its view line; it eases back out.
class MouseOrbitImproved : public Component {
  public:
    // Designer data.
    Ref<Image> CrossHair;  // optional
    PoseRef target;        // the orbit point; replaced on activation by "RobotPOV" when found
    float distance = 5;    // orbit radius; also scales the horizontal turn
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;  // pitch limits, degrees
    float yMaxLimit = 80;
    /// Degrees a drag of one pixel turns the view, on a screen 720 pixels high (a drag across
    /// the same share of any screen turns it as far), at the player's sensitivity of 100.
    float dragTurn = 0.25f;
    /// The player's settings before they choose: the preferences store's "MouseSensitivity"
    /// (percent of `dragTurn`) and "MouseInvertY" (1: dragging up lowers the view).
    int32_t defaultSensitivity = 100;
    bool defaultInvertY = false;

    // Set by the code.
    Vec3 TargetPosition;  // the aim point: the last point the aim ray hit
    Ref<Body> rigidbody;  // this object's own body, if any (its rotation is frozen)
    Color tempColor;      // the crosshair colour chosen last
    float x = 0;          // yaw, degrees, never wrapped
    float y = 0;          // pitch, degrees, kept within the limits
    RayHit hit;           // the last aim-ray hit

    /// The camera of the running battle, set on its first frame.
    static Ref<MouseOrbitImproved> instance;

    /// Looks up "RobotPOV" each time the rig is switched on.
    void onActivate() override;
    /// Takes the starting angles from the rig's rotation and freezes its body's rotation.
    void onFirstFrame() override;
    /// The orbit and aim step.
    void onLateFrame() override;

    /// The camera's yaw in degrees; the robot turns to (0, GetX(), 0).
    float GetX() const { return x; }
    /// Brings an angle below -360 or above 360 back by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    /// The aim ray's length.
    static constexpr float kAimRange = 200;
    /// The sensitivities a player may store, in percent.
    static constexpr int32_t kMinSensitivity = keys::MouseSensitivity.min;
    static constexpr int32_t kMaxSensitivity = keys::MouseSensitivity.max;

  private:
    /// This frame's view drag as yaw and pitch steps, by the player's settings.
    Vec2 dragTurnNow();
    CameraClearance clearance_;
};

}  // namespace iron
