// EnemyTankAI: the three zones, the fire rules and the gun swing, once per frame tick.
#include "combat/enemy_tank_ai.h"

#include <cmath>

#include "combat/hit_mechanics.h"
#include "combat/player_target.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

float EnemyTankAI::steeringFor(float angleDegrees) {
    // An angle measured between float positions carries noise of about 1e-5°: a player placed
    // exactly 10° off the heading must not read as 9.99999° and get no steering at all.
    constexpr float kSlack = 1e-4f;
    float used = angleDegrees > 90 ? 90 : (angleDegrees < 10 - kSlack ? 0 : angleDegrees);
    return std::sin(used * math::kDegToRad);
}

void EnemyTankAI::onFirstFrame() {
    tankController = object().get<TrackDrive>();
    tankGunController = object().get<TankGun>();
    thisSource = object().get<AudioSource>();
    player_target::fill(PlayerTransform, "EnemyTankAI on " + object().path());
}

void EnemyTankAI::onFrame() {
    SceneObject* player = player_target::current(PlayerTransform);
    if (!player) return;  // no player to chase (said on the first frame)
    float dt = frameTime().frameStep();
    Vec3 p = player->position();
    distance = iron::distance(object().position(), p);

    if (distance >= maxCoverRange) {
        // Out of range: wind down, hold the shot timer, leave the gun where it points.
        if (fwdInput >= 0)
            fwdInput -= dt;
        else
            fwdInput = 0;
        if (TrackDrive* drive = tankController.get()) {
            drive->throttle = fwdInput;
            drive->brake = fwdInput;
            drive->steering = 0;
        }
        return;
    }

    fwd = object().forward();
    other = p - object().position();
    fireDelayTemp += dt;
    if (fireDelayTemp >= FireDelay && distance < 0.5f * maxCoverRange) {
        fireDelayTemp = 0;
        fire();
    }
    if (distance > StopRange)
        approach(dt);
    else if (distance < StopRange)
        hold(dt, p);
}

SceneObject* EnemyTankAI::mainGun() const {
    TankGun* gun = tankGunController.get();
    return gun ? gun->mainGun.get() : nullptr;
}

void EnemyTankAI::approach(float dt) {
    TrackDrive* drive = tankController.get();
    if (drive) drive->brake = 0;
    if (SceneObject* gun = mainGun()) gun->setRotation(object().rotation());
    // Always to the positive side, whichever side the player is on.
    float steer = steeringFor(angleBetween(fwd, other));
    if (drive) drive->steering = steer;
    if (steer > kSteerLimit) {
        if (fwdInput >= 0.2f) fwdInput -= dt;  // slows while turning hard, down to about 0.2
    } else {
        if (fireDelayTemp >= FireDelay) {
            fireDelayTemp = 0;
            fire();
        }
        if (fwdInput <= 1) fwdInput += dt;
    }
    if (drive) drive->throttle = fwdInput;
}

void EnemyTankAI::hold(float dt, Vec3 player) {
    TrackDrive* drive = tankController.get();
    if (distance < kCloseRange) {
        // Brake and steering keep what the last tick wrote.
        if (fwdInput >= 0) fwdInput -= dt;
        if (drive) drive->throttle = fwdInput;
    } else {
        if (fwdInput <= 1) fwdInput += dt;
        if (drive) {
            drive->throttle = 0;
            drive->brake = fwdInput;
            drive->steering = 0;
        }
    }
    targetPoint = player - object().position();
    targetRotation = Quat::lookRotation(targetPoint, Vec3::up());
    if (SceneObject* gun = mainGun())
        gun->setRotation(slerp(gun->rotation(), targetRotation, dt * kGunSwingRate));
}

void EnemyTankAI::fire() {
    // The gun keeps its own reload and ammunition: an attempt while it is not ready is lost.
    if (TankGun* gun = tankGunController.get()) gun->fire();
}

void EnemyTankAI::ApplyDamage(float damage) {
    const hits::Hit hit = hits::take(HitPoints, damage);
    if (hit == hits::Hit::Ignored) return;
    hits::playClip(*this, thisSource, "thisSource", DamageClip);
    if (hit != hits::Hit::Destroyed) return;
    hits::attachExplosion(*this, ExplosionEffect, "ExplosionEffect");
    hits::switchOffGunAndDrive(object());
}

void EnemyTankAI::describe(TypeBuilder<EnemyTankAI>& t) {
    t.field("tankController", &EnemyTankAI::tankController);
    t.field("tankGunController", &EnemyTankAI::tankGunController);
    t.field("fwdInput", &EnemyTankAI::fwdInput);
    t.field("PlayerTransform", &EnemyTankAI::PlayerTransform);
    t.field("maxCoverRange", &EnemyTankAI::maxCoverRange);
    t.field("StopRange", &EnemyTankAI::StopRange);
    t.field("FireDelay", &EnemyTankAI::FireDelay);
    t.field("HitPoints", &EnemyTankAI::HitPoints);
    t.field("ExplosionEffect", &EnemyTankAI::ExplosionEffect);
    t.field("DamageClip", &EnemyTankAI::DamageClip);
    t.field("thisSource", &EnemyTankAI::thisSource);
    t.field("fireDelayTemp", &EnemyTankAI::fireDelayTemp);
    t.field("distance", &EnemyTankAI::distance);
    t.field("fwd", &EnemyTankAI::fwd);
    t.field("other", &EnemyTankAI::other);
    t.field("targetPoint", &EnemyTankAI::targetPoint);
    t.method("ApplyDamage", &EnemyTankAI::ApplyDamage);
}

}  // namespace iron
