// TrackDrive: moves a tank on its tracks from throttle, brake and steering inputs.
#pragma once

#include "platform/engine/component.h"
#include "platform/physics/body.h"

namespace iron {

struct TriggerEntry;

/// The drive of a tracked vehicle, next to a Body on the vehicle's root object. Each physics
/// tick, while the tracks stand on ground no steeper than `maxClimbAngle`, it drives the hull
/// along the ground toward the speed the throttle asks for, holds it against sliding sideways
/// and down slopes, and turns it at `turnRate` times the steering. The hull's own contact
/// friction is switched off while the drive runs, since the tracks do the gripping.
class TrackDrive : public Component {
  public:
    /// -1 full reverse to 1 full ahead; positive drives forward.
    float throttle = 0;
    /// 0 to 1; braking wins over the throttle.
    float brake = 0;
    /// -1 to 1; positive turns right (clockwise seen from above), negative left.
    float steering = 0;

    /// Forward speed at full throttle, units per second.
    float topSpeed = 12;
    float reverseSpeed = 5;
    /// Units per second gained (or lost when the throttle eases) each second.
    float acceleration = 6;
    /// Units per second lost each second at full brake.
    float brakeDeceleration = 20;
    /// Degrees per second at full steering; a tank turns on the spot as well.
    float turnRate = 60;
    /// The steepest ground, in degrees, the tracks grip on.
    float maxClimbAngle = 40;

    /// Asked for no turn and no more than this speed (units per second), the drive lets a
    /// resting hull come to rest and sleep.
    static constexpr float kWakeSpeed = 0.1f;

    void onActivate() override;
    void onDeactivate() override;
    void onPhysicsTick() override;
    /// Hands the vehicle's trigger entries to the game's hook (coin pick-up).
    void onTriggerEntry(const TriggerEntry& entry) override;

    /// Signed speed along the hull, units per second.
    float forwardSpeed() const;
    /// The tracks stood on ground they grip at the last physics tick.
    bool isGrounded() const { return grounded_; }
    Body* body() const { return body_.get(); }

  private:
    Body* findBody();
    Ref<Body> body_;
    bool grounded_ = false;
    bool reported_ = false;
};

}  // namespace iron
