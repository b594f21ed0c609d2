// DamageController: hit points and destruction of enemy tanks and turrets, and the player's hits.
//
// On an object tagged "Player" (both forms of the player's vehicle) a hit lowers the one shared
// PlayerHealthController::PlayerHealth; at 0 or below the form that was hit loses its controls
// (tank: the tracked-vehicle gun and drive; robot: its LeftJoystickPlayerController) and gets the
// explosion effect. `HitPoints` of a player object never changes.
//
// On any other object (enemies tagged "Enemy") a hit lowers `HitPoints` and shows the damage
// pop-up. The hit that brings it to 0 or below destroys it, once: "Destroyed" pop-up, explosion
// attached, gun, drive and EnemyTankAI off, the kill counted at that moment, the kill reward, and
// five seconds of scaled time later `EnableDeadReplacement` puts the battle's wreck
// (GameManager::DeadReplacement) in its place and removes the tank. Later hits do nothing.
#pragma once

#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"
#include "platform/ui/slider.h"

namespace iron {

class DamageController : public Component {
  public:
    /// Seconds of scaled time between the destruction and the wreck.
    static constexpr float kWreckDelay = 5.0f;

    // ---- designer fields
    /// Current health of an enemy; never changed on a "Player" object.
    float HitPoints = 100;
    /// `HitPoints` as it stood on the first frame: the aiming health bar's maximum. Set by the
    /// code.
    float TotalHitPoints = 0;
    /// Attached to the object when it is destroyed (required).
    TemplateRef ExplosionEffect;
    /// Copied where an enemy is destroyed (optional).
    TemplateRef KillReward;
    /// Played once per hit when "Sound" is 1, and once more at an enemy's destruction (optional).
    Media<AudioClip> DamageClip;
    /// This object's own health bar, lowered by each hit's damage (optional).
    Ref<Slider> HealthSilder;
    /// The audio source on the object's own scene object, looked up on the first frame.
    Ref<AudioSource> thisSource;

    void onFirstFrame() override;

    /// One hit of `damage`. Called by the projectiles' ApplyDamage on contact.
    void ApplyDamage(float damage);
    /// The same hit from a shot that came from `from` (world position): a hit on the player
    /// also shows where it came from.
    void ApplyDamageFrom(float damage, Vec3 from);
    /// Replaces a destroyed enemy by the wreck and removes it at the end of the frame. Reached
    /// as a delayed call by name, five seconds after the destruction.
    void EnableDeadReplacement();

    /// Destroyed: an enemy whose hit points are gone (the player side reads the shared health).
    bool isDestroyed() const;

    static void describe(TypeBuilder<DamageController>& t);

  private:
    void hitFeedback(float damage);
    void playerHit(float damage);
    void enemyHit(float damage);
    void destroy();

    std::optional<Vec3> shotFrom_;
};

}  // namespace iron
