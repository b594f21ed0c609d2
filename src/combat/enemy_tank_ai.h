// EnemyTankAI: drives an enemy tank: idles out of range, approaches turning toward the player,
// holds and aims.
//
// Every frame tick it measures the distance to the player's current form (tank or robot, by
// Transformer::PlayerIndex) and writes the tracked-vehicle controller's throttle, brake and
// steering inputs. Three zones: out of range (beyond `maxCoverRange`) the inputs wind down;
// approaching (beyond `StopRange`) the gun looks along the hull and the tank turns, always to
// the positive steering side, until the player lies within 10° of its heading; holding
// (inside `StopRange`) it brakes, or below 15 units lets the throttle fall, and swings its gun
// onto the player. A shot is attempted every `FireDelay` seconds when the player is closer than
// half the range or straight ahead while approaching; an attempt while the gun reloads is lost.
// DamageController switches it off when the tank is destroyed.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"
#include "platform/tracks/tank_gun.h"
#include "platform/tracks/track_drive.h"

namespace iron {

class AudioSource;

class EnemyTankAI : public Component {
  public:
    /// Inside this distance the hold zone lets the throttle fall instead of braking.
    static constexpr float kCloseRange = 15.0f;
    /// Steering above this slows the tank and holds its fire.
    static constexpr float kSteerLimit = 0.4f;
    /// The gun turns toward the player by dt × kGunSwingRate of the way each tick.
    static constexpr float kGunSwingRate = 3.0f;

    // ---- designer fields and the state the code keeps, in their given order
    /// The tracked-vehicle drive and main gun components of this tank, set on the first frame.
    Ref<TrackDrive> tankController;
    Ref<TankGun> tankGunController;
    /// Ramped drive value, ±dt per tick, fed to the throttle or the brake.
    float fwdInput = 0;
    /// Entries 0 (tank) and 1 (robot) are set on the first frame; the designer only sizes it.
    std::vector<ObjectRef> PlayerTransform;
    float maxCoverRange = 100;
    float StopRange = 30;
    /// Minimum seconds between two shot attempts.
    float FireDelay = 5;
    /// Used only by the tank's own ApplyDamage.
    float HitPoints = 100;
    TemplateRef ExplosionEffect;
    Media<AudioClip> DamageClip;
    Ref<AudioSource> thisSource;
    /// Seconds since the last shot attempt.
    float fireDelayTemp = 0;
    float distance = 0;
    Vec3 fwd;
    Vec3 other;
    Vec3 targetPoint;
    Quat targetRotation;

    /// Finds the drive, the gun and the audio source on this object and the player's forms.
    void onFirstFrame() override;
    void onFrame() override;

    /// The tank's own damage operation: hit points, the damage clip, and at 0 the explosion
    /// with gun and drive off. No pop-up, no kill: projectiles reach enemy tanks through
    /// DamageController instead, so nothing in the game calls this.
    void ApplyDamage(float damage);

    /// The steering input for an angle α (degrees) between the hull's heading and the player:
    /// 0 below 10° (within 0.0001°, what float positions can tell apart, 10° counts as 10°),
    /// sin α up to 90°, 1 beyond. Never negative.
    static float steeringFor(float angleDegrees);

    static void describe(TypeBuilder<EnemyTankAI>& t);

  private:
    void approach(float dt);
    void hold(float dt, Vec3 player);
    void fire();
    SceneObject* mainGun() const;
};

}  // namespace iron
