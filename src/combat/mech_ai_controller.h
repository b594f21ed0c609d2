// MechAIController: the whole of an enemy walking mech: senses, movement, facing, fire, sound,
// light, death.
//
// Sleeps until the player first comes within `ListenRange`; from then on it hunts: runs at the
// player between `AttackDistance` and `ListenRange`, stands and fires inside `AttackDistance`,
// stands guard (green light, silent, torso sweep) while the player is beyond `ListenRange`.
// Once it has been within attack distance it fires on the run too, every 2 s. A hit provokes
// it: while the player is beyond listening range it also rushes toward the player (a woken
// mech stays provoked for good, so it closes in while it stands guard). It has no
// DamageController: projectiles call `ApplyDamage` here directly. Decisions run on physics
// ticks, with dt the physics step. It leaves no wreck: removed 3 s after its death.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"

namespace iron {

class AnimationPlayer;
class AudioSource;
class Body;
class Light;

class MechAIController : public Component {
  public:
    /// Seconds from the death to the removal of the mech.
    static constexpr float kRemoveDelay = 3.0f;
    /// Where the torso sits under the mech's object.
    static constexpr const char* kBodyPath = "Mech/Root/Pelvis/Body";

    // ---- designer fields and the state the code keeps, in their given order
    /// Set on the first frame from this object; plays "Run_InPlace", "ShootBigCanon_A", "Hit".
    Ref<AnimationPlayer> thisAnimation;
    /// Set on the first frame from this object; one current clip: footsteps, shooting or damage.
    Ref<AudioSource> ThisSource;
    /// The bullet: a physics body, a capsule collider and an ApplyDamage.
    TemplateRef Bullet;
    /// Copied where the mech dies (optional).
    TemplateRef KillReward;
    /// Right and left muzzle points of the twin cannon.
    ObjectRef BulletOutPositionR;
    ObjectRef BulletOutPositionL;
    /// Entries 0 (tank) and 1 (robot) are set on the first frame; the designer only sizes it.
    std::vector<ObjectRef> PlayerTransform;
    /// Set on the first frame from this object.
    Ref<iron::Body> rb;
    float HitPoints = 150;
    /// `HitPoints` as it stood on the first frame: the aiming health bar's maximum.
    float TotalHitPoints = 0;
    /// Per physics tick the mech covers dt ÷ RunSpeed of its remaining way to the player.
    float RunSpeed = 2;
    float ListenRange = 40;
    float AttackDistance = 20;
    /// Seconds between two volleys.
    float ReloadSeconds = 2;
    /// The velocity change given to each bullet along its muzzle's forward axis.
    float BulletSpeed = 100;
    /// The player is within listening range of a hunting mech. Set by the code.
    bool HuntPlayer = false;
    /// Green while guarding or closing in, red while pursuing or attacking.
    Ref<Light> StatusLight;
    /// Shown in short flashes when the mech fires.
    ObjectRef MuzzleFlash;
    /// The torso, found on the first frame at kBodyPath.
    ObjectRef Body;
    Media<AudioClip> ShootClip;
    Media<AudioClip> FootstepsClip;
    Media<AudioClip> DamageClip;
    /// The mech has woken. Set by the code.
    bool StartHunt = false;
    /// The player has been within attack distance since the mech last stood guard.
    bool reached = false;
    bool isDead = false;
    /// Provoked: set by every hit, cleared only when the mech wakes.
    bool KillPlayerDown = false;
    float distance = 0;
    /// Torso sweep angle (degrees), timer (seconds) and direction (+1 or −1).
    float rot = 0;
    float counter = 0;
    int32_t direction = 1;
    Vec3 targetPoint;
    Quat targetRotation;
    /// Fire timer: 0 on the first frame, grows by dt every tick.
    float loadingTime = 0;

    void onFirstFrame() override;
    /// The decision procedure: provoked rush, waking, guard or hunt, chase or attack, fire.
    void onPhysicsTick() override;

    /// One hit of `damage` (the projectile's damage × ("Equiped" + 1)). Provokes the mech and
    /// plays DamageClip once over its other sounds when "Sound" is 1; the lethal hit kills it
    /// once.
    void ApplyDamage(float damage);
    /// One volley: a bullet from each muzzle toward the player, and the muzzle flashes.
    void Shoot();
    /// Shows the muzzle flash for three frames in a row.
    Routine MuzzleToggle();

    static void describe(TypeBuilder<MechAIController>& t);

  private:
    void sweepTorso(float period, float dt);
    void closeIn(Vec3 player, float dt);
    void face(Vec3 player, float rate, float dt);
    void holdStill();
    void playClip(const char* clip);
    void playSound(const Media<AudioClip>& clip);
    void playHitSound();
    void setLight(Color color);
    void showMuzzleFlash(bool on);
    SceneObject& fireBullet(SceneObject& muzzle);
};

}  // namespace iron
