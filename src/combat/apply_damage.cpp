// ApplyDamage: the contact rule of every damaging projectile.
#include "combat/apply_damage.h"

#include <string>

#include "combat/damage_controller.h"
#include "combat/mech_ai_controller.h"
#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_renderer.h"
#include "progress/battle_indices.h"

namespace iron {

namespace {

// The multiplier of hits on enemies: the battle's vehicle index plus one, the same checked index
// as the vehicle placed (a stored "Equiped" outside the vehicles counts as vehicle 0). Outside a
// battle (a test scene) the stored value counts, with 0 for one no index can be.
float enemyDamageMultiplier(Scene* scene) {
    return float(battleVehicleIndex(scene, size_t(INT32_MAX))) + 1.0f;
}

// A spent bullet vanishes at once, from sight and from the physics world (nothing bumps into
// it, no ray finds it), but may stay where it struck until its explosion sound is over.
void hideAndDisarm(SceneObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<MeshRenderer*>(c.get()) || dynamic_cast<ParticleRenderer*>(c.get()) ||
            dynamic_cast<Collider*>(c.get()))
            c->setEnabled(false);
    for (auto& child : o.children()) hideAndDisarm(*child);
}

void retireSpent(SceneObject& bullet) {
    // Colliders first, so none of them is left behind as scenery when the body goes.
    hideAndDisarm(bullet);
    if (auto* body = bullet.get<Body>()) body->setEnabled(false);
}

}  // namespace

void ApplyDamage::onCreate() {
    // Copies come into the scene at the muzzle: this is where the shot came from.
    firedFrom_ = object().position();
}

void ApplyDamage::onFirstFrame() {
    thisSource = object().get<AudioSource>();
    if (lifetime > 0) scene()->removeAfter(object(), lifetime);
}

void ApplyDamage::onContact(const Contact& contact) {
    if (spent_) return;
    if (removeOnContact) spent_ = true;
    SceneObject* other = contact.otherObject;
    // The damage protocol, in its order: enemy tank or turret, enemy mech, the player.
    DamageController* enemy = nullptr;
    MechAIController* mech = nullptr;
    DamageController* player = nullptr;
    if (other && other->hasTag("Enemy")) {
        enemy = other->get<DamageController>();
        if (!enemy) mech = other->get<MechAIController>();
    } else if (other && other->hasTag("Player")) {
        player = other->get<DamageController>();
    }
    bool damages = enemy || mech || player;
    // A spent bullet's removal is settled before anything that may fail on bad designer data.
    if (spent_) {
        retireSpent(object());
        if (!damages && ExplosionClip)
            scene()->removeAfter(object(), float(ExplosionClip->seconds()));
        else
            scene()->removeAtEndOfFrame(object());
    }
    if (enemy) return enemy->ApplyDamage(damage * enemyDamageMultiplier(scene()));
    if (mech) return mech->ApplyDamage(damage * enemyDamageMultiplier(scene()));
    if (player) return player->ApplyDamageFrom(damage, firedFrom_);
    if (!other || other->name() != "Terrain") {
        Vec3 at = contact.points.empty() ? object().position() : contact.points.front().point;
        scene()->copy(IRON_REQUIRED(BurnEffect), at, Quat::identity());
    }
    if (ExplosionClip) IRON_REQUIRED(thisSource).playOneShot(ExplosionClip);
}

bool ApplyDamage::makeShortLived(SceneObject& bullet, float seconds) {
    auto* ad = bullet.get<ApplyDamage>();
    if (!ad) return false;
    ad->removeOnContact = true;
    // The template's own lifetime holds; `seconds` is for one that sets none.
    if (ad->lifetime <= 0) ad->lifetime = seconds;
    return true;
}

void ApplyDamage::describe(TypeBuilder<ApplyDamage>& t) {
    t.field("BurnEffect", &ApplyDamage::BurnEffect, FieldFlag::Required);
    t.field("damage", &ApplyDamage::damage);
    t.field("ExplosionClip", &ApplyDamage::ExplosionClip);
    t.field("thisSource", &ApplyDamage::thisSource);
    t.field("removeOnContact", &ApplyDamage::removeOnContact);
    t.field("lifetime", &ApplyDamage::lifetime);
}

}  // namespace iron
