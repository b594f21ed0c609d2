// DamageController: one hit on the player or an enemy, the destruction sequence and the wreck.
#include "combat/damage_controller.h"

#include "combat/battle_link.h"
#include "combat/enemy_tank_ai.h"
#include "combat/vehicle_link.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/tracks/tank_gun.h"
#include "platform/tracks/track_drive.h"
#include "progress/saved_progress.h"

namespace iron {

void DamageController::onFirstFrame() {
    thisSource = object().get<AudioSource>();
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

void DamageController::hitFeedback(float damage) {
    if (DamageClip && progress::soundOn()) IRON_REQUIRED(thisSource).playOneShot(DamageClip);
    if (Slider* bar = HealthSilder.get()) bar->setValue(bar->value() - damage);
}

void DamageController::playerHit(float damage) {
    float& health = battle_link::playerHealth();
    if (health <= 0) return;
    health -= damage;
    hitFeedback(damage);
    if (health > 0) return;
    // The form that was hit loses its controls; the battle manager sees the health and ends
    // the battle on its next frame tick.
    scene()->copy(IRON_REQUIRED(ExplosionEffect), object().position(), object().rotation(),
                  &object());
    if (object().get<TankGun>())
        switchOffGunAndDrive();
    else
        vehicle_link::switchOffRobotControls(object());
}

void DamageController::enemyHit(float damage) {
    if (HitPoints <= 0) return;  // destroyed already: no pop-up, never counted twice
    HitPoints -= damage;
    hitFeedback(damage);
    if (HitPoints > 0) {
        battle_link::enemyDamagePopUp(battle_link::popUpAmount(damage));
        return;
    }
    destroy();
}

void DamageController::destroy() {
    battle_link::enemyDamagePopUp(0);
    scene()->copy(IRON_REQUIRED(ExplosionEffect), object().position(), object().rotation(),
                  &object());
    switchOffGunAndDrive();
    if (auto* ai = object().get<EnemyTankAI>()) ai->setEnabled(false);
    battle_link::killsIncrement();
    if (DamageClip && progress::soundOn()) IRON_REQUIRED(thisSource).playOneShot(DamageClip);
    if (const SceneObject* reward = KillReward.get())
        scene()->copy(*reward, object().position(), object().rotation());
    callLater("EnableDeadReplacement", kWreckDelay);
}

void DamageController::switchOffGunAndDrive() {
    if (TankGun* gun = object().get<TankGun>()) gun->setEnabled(false);
    if (TrackDrive* drive = object().get<TrackDrive>()) drive->setEnabled(false);
}

void DamageController::EnableDeadReplacement() {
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
