// DamageController: one hit on the player or an enemy, the destruction sequence and the wreck.
#include "combat/damage_controller.h"

#include <vector>

#include "combat/battle_link.h"
#include "combat/enemy_tank_ai.h"
#include "combat/hit_mechanics.h"
#include "combat/player_hit_feedback.h"
#include "combat/vehicle_link.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/tracks/tank_gun.h"
#include "platform/visual/particle_renderer.h"

namespace iron {

void DamageController::onFirstFrame() {
    thisSource = object().get<AudioSource>();
    // Overwrites whatever the designer stored in TotalHitPoints, so the bar's maximum follows
    // HitPoints alone.
    TotalHitPoints = HitPoints;
}

bool DamageController::isDestroyed() const {
    return object().hasTag("Player") ? battle_link::playerHealth() <= 0 : HitPoints <= 0;
}

void DamageController::ApplyDamage(float damage) {
    if (object().hasTag("Player"))
        playerHit(damage);
    else
        enemyHit(damage);
}

void DamageController::ApplyDamageFrom(float damage, Vec3 from) {
    // Holds the origin only while the call below runs. The reset afterwards keeps a later plain
    // ApplyDamage from pointing at an old shooter; playerHit then falls back to the object's own
    // position.
    shotFrom_ = from;
    ApplyDamage(damage);
    shotFrom_.reset();
}

void DamageController::hitFeedback(float damage) {
    hits::playClip(*this, thisSource, "thisSource", DamageClip);
    // The bar is lowered by the damage rather than set from the health, so its scale has to match
    // the hit points: at 100, a hit of 25 leaves 75.
    if (Slider* bar = HealthSilder.get()) bar->setValue(bar->value() - damage);
}

void DamageController::playerHit(float damage) {
    // Works on the shared health itself, so damage to the tank form is still there when the robot
    // form is hit.
    const hits::Hit hit = hits::take(battle_link::playerHealth(), damage);
    if (hit == hits::Hit::Ignored) return;
    hitFeedback(damage);
    if (PlayerHitFeedback* feedback = PlayerHitFeedback::instance.get())
        feedback->playerHit(shotFrom_.value_or(object().position()));
    // A hit the player survives ends here, after sound, bar and direction have been shown.
    if (hit != hits::Hit::Destroyed) return;
    // The form that was hit loses its controls; the battle manager sees the health and ends
    // the battle on its next frame tick, which freezes the game: the explosion plays on in
    // real time, and the game-over panel shows once it has been seen.
    SceneObject& explosion = hits::attachExplosion(*this, ExplosionEffect, "ExplosionEffect");
    std::vector<ParticleRenderer*> effects;
    explosion.getAllInChildren(effects, true);
    for (ParticleRenderer* effect : effects) effect->realTime = true;
    // A TankGun on the object marks the tank form; without one it is treated as the robot, whose
    // controls are switched off another way.
    if (object().get<TankGun>())
        hits::switchOffGunAndDrive(object());
    else
        vehicle_link::switchOffRobotControls(object());
}

void DamageController::enemyHit(float damage) {
    // Destroyed already: no pop-up, never counted twice.
    const hits::Hit hit = hits::take(HitPoints, damage);
    if (hit == hits::Hit::Ignored) return;
    hitFeedback(damage);
    hits::showEnemyHit(hit, damage);
    if (hit == hits::Hit::Destroyed) destroy();
}

// Reached only from the hit that enemyHit sees as Destroyed; later hits come back Ignored, so the
// kill and the reward are not repeated during the wait for the wreck.
void DamageController::destroy() {
    hits::attachExplosion(*this, ExplosionEffect, "ExplosionEffect");
    hits::switchOffGunAndDrive(object());
    if (auto* ai = object().get<EnemyTankAI>()) ai->setEnabled(false);
    battle_link::killsIncrement();
    // Second play for this hit: hitFeedback has already played the clip once.
    hits::playClip(*this, thisSource, "thisSource", DamageClip);
    hits::dropReward(*this, KillReward);
    // The call is found by its text, so this name must stay equal to the one registered in
    // describe.
    callLater("EnableDeadReplacement", kWreckDelay);
}

void DamageController::EnableDeadReplacement() {
    // The wreck takes the pose of the tank, which stays in the scene until the frame ends. With no
    // template the tank is still removed, leaving nothing in its place.
    if (const SceneObject* wreck = battle_link::deadReplacement())
        scene()->copy(*wreck, object().position(), object().rotation());
    scene()->removeAtEndOfFrame(object());
}

void DamageController::describe(TypeBuilder<DamageController>& t) {
    t.field("HitPoints", &DamageController::HitPoints);
    t.field("TotalHitPoints", &DamageController::TotalHitPoints);
    t.field("ExplosionEffect", &DamageController::ExplosionEffect, FieldFlag::Required);
    t.field("KillReward", &DamageController::KillReward);
    t.field("DamageClip", &DamageController::DamageClip);
    t.field("HealthSilder", &DamageController::HealthSilder);
    t.field("thisSource", &DamageController::thisSource);
    t.method("ApplyDamage", &DamageController::ApplyDamage);
    t.method("EnableDeadReplacement", &DamageController::EnableDeadReplacement);
}

}  // namespace iron
