// TrackDrive: ground-following drive, grip, slope holding and turning.
#include "platform/tracks/track_drive.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/tracks/tracks_hooks.h"

namespace iron {

namespace {
// Share of sideways slip the tracks take out each physics tick.
constexpr float kSideGrip = 0.8f;
}  // namespace

Body* TrackDrive::findBody() {
    if (Body* b = body_.get()) return b;
    Body* b = object().get<Body>();
    if (!b) {
        if (!reported_)
            log::error(typeName() + " on " + object().path() +
                       " needs a Body on its object to drive");
        reported_ = true;
        return nullptr;
    }
    body_ = b;
    b->setFrictionOverride(0);
    return b;
}

void TrackDrive::onActivate() {
    if (object().get<Body>()) findBody();
}

void TrackDrive::onDeactivate() {
    // A switched-off (destroyed) tank rests on its hull like any other wreck.
    if (Body* b = body_.get()) b->setFrictionOverride(-1);
    body_.reset();
    grounded_ = false;
}

float TrackDrive::forwardSpeed() const {
    Body* b = body_.get();
    return b ? dot(b->velocity(), object().forward()) : 0;
}

void TrackDrive::onPhysicsTick() {
    Body* body = findBody();
    if (!body || body->isKinematic) return;
    float dt = frameTime().physicsStep();
    float t = math::clamp(throttle, -1.0f, 1.0f);
    float b = math::clamp(brake, 0.0f, 1.0f);
    float s = math::clamp(steering, -1.0f, 1.0f);
    // A hull left alone, or asked only to creep, comes to rest and may sleep; a driver asking
    // for more than a creep, or for any turn, wakes it (a hit or a push wakes it through the
    // physics).
    const float wantedSpeed = b > 0 ? 0 : (t >= 0 ? t * topSpeed : -t * reverseSpeed);
    const bool driving = wantedSpeed > kWakeSpeed || s != 0;
    if (body->isSleeping()) {
        if (!driving) return;
        body->wakeUp();
    }

    Vec3 n = body->supportNormal();
    grounded_ = !n.isZero() && angleBetween(n, Vec3::up()) <= maxClimbAngle;
    if (!grounded_) return;  // in the air, or sliding down something too steep

    Vec3 forward = object().forward();
    forward = (forward - n * dot(forward, n)).normalized();
    Vec3 v = body->velocity();
    float alongNormal = dot(v, n);
    Vec3 tangent = v - n * alongNormal;
    float speed = dot(tangent, forward);
    Vec3 sideways = tangent - forward * speed;

    if (b > 0) {
        speed = math::moveTowards(speed, 0, b * brakeDeceleration * dt);
    } else {
        float wanted = t >= 0 ? t * topSpeed : t * reverseSpeed;
        speed = math::moveTowards(speed, wanted, acceleration * dt);
    }
    // The tracks hold the hull against the part of gravity that would pull it down the slope.
    Vec3 g;
    if (body->useGravity)
        if (auto* world = scene()->findService<PhysicsWorld>()) g = world->gravity();
    Vec3 downSlope = g - n * dot(g, n);
    const Vec3 v2 = forward * speed + sideways * (1 - kSideGrip) + n * alongNormal - downSlope * dt;
    Vec3 w = body->angularVelocity();
    const Vec3 w2 = w - n * dot(w, n) + n * (s * turnRate);
    if (driving) {
        body->setVelocity(v2);
        body->setAngularVelocity(w2);
    } else {
        body->settleVelocity(v2, w2);
    }
}

void TrackDrive::onTriggerEntry(const TriggerEntry& entry) {
    tracks::runTriggerHook(*this, entry);
}

}  // namespace iron
