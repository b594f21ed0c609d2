// ApplyDamage: the projectile side of the damage protocol: what a shell or bullet does on contact.
//
// Every projectile template that deals damage carries one: the tank shells of the tracked-vehicle
// controller (the player's and the enemies'), the robot's bullets and the mech's bullets. It
// never learns who fired it. On each contact, in this order:
//   1. other object tagged "Enemy" with a DamageController: its ApplyDamage(damage × ("Equiped" +
//   1));
//   2. other object tagged "Enemy" with a MechAIController: its ApplyDamage(damage × ("Equiped" +
//   1));
//   3. other object tagged "Player" with a DamageController: its ApplyDamage(damage);
//   4. otherwise: a copy of BurnEffect at the first contact point unless the other object is
//      named "Terrain", then ExplosionClip once on thisSource (whatever the sound setting).
// The multiplier is read from the preferences store at every contact and applies to every shell
// that hits an enemy, an enemy's own shells included.
//
// Lifetime: tank shells are removed by the tracked-vehicle controller, so by default this
// component removes nothing and handles every contact. Bullets of the robot and the mech must not
// lie around dealing damage forever: whoever fires them calls `makeShortLived` on the copy (the
// template's own `lifetime` holds when it sets one), and the bullet is then gone at the end of the
// frame of its first contact, or `lifetime` seconds of scaled time after its first frame. A spent
// bullet that stays to be heard is hidden and out of the physics world meanwhile.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"

namespace iron {

class ApplyDamage : public Component {
  public:
    /// How long a short-lived bullet lives when it touches nothing and its template says
    /// nothing, in seconds of scaled time.
    static constexpr float kBulletLifetime = 5.0f;

    // ---- designer fields
    /// Effect copied where the projectile touches scenery other than the terrain (required).
    TemplateRef BurnEffect;
    /// Base damage of one contact.
    float damage = 0;
    /// Played once on the projectile's own source when it touches something it does not damage.
    Media<AudioClip> ExplosionClip;
    /// The audio source on the projectile's own object, looked up on the first frame.
    Ref<AudioSource> thisSource;

    // ---- our additions: the life of a bullet (off for tank shells)
    /// Gone at the end of the frame of its first contact; later contacts are not handled.
    bool removeOnContact = false;
    /// Removed this many seconds of scaled time after its first frame; 0 or less: never.
    float lifetime = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onContact(const Contact& contact) override;

    /// Makes the projectile `bullet` (a fresh copy that carries an ApplyDamage) short-lived:
    /// gone after its first contact or after its template's `lifetime`, or `seconds` when
    /// the template sets none. Call it right after copying, before the copy's first frame.
    /// Does nothing, and returns false, when `bullet` carries no ApplyDamage.
    static bool makeShortLived(SceneObject& bullet, float seconds = kBulletLifetime);

    static void describe(TypeBuilder<ApplyDamage>& t);

  private:
    bool spent_ = false;
    /// Where the projectile came into the scene: its shooter's muzzle.
    Vec3 firedFrom_;
};

}  // namespace iron
