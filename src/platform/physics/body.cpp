// Body: joining the world on activation, and velocities, forces and moves.
#include "platform/physics/body.h"

#include <algorithm>

#include "platform/engine/scene.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron {

using physics_detail::fromBt;
using physics_detail::toBt;
using physics_detail::usableMass;

// Ties a component to its Bullet rigid body through slot_. Velocities are read from the rigid body
// once there is one and otherwise from the fields kept here, with degrees converted to Bullet's
// radians on the way. Continuous pushes gather in force_ and torque_ and moves wait behind flags
// until the physics step, while impulses and velocity changes act at once. Setters and pushes do
// nothing while isKinematic is set; move requests are still taken.
Body::Body() = default;

Body::~Body() {
    if (slot_ && world_) world_->impl().removeBody(*this);
}

void Body::onActivate() {
    scene()->service<PhysicsWorld>().impl().addBody(*this);
}

void Body::onDeactivate() {
    if (slot_ && world_) world_->impl().removeBody(*this);
    // Switched on again, a body starts at rest.
    velocity_ = angularVelocity_ = force_ = torque_ = Vec3();
    // Moves requested but not yet carried out are dropped too, so an old request cannot shift the
    // body after it is switched on again.
    hasMovePosition_ = hasMoveRotation_ = false;
}

namespace {
// Null when there is no slot, no rigid body yet, or the slot is kinematic. The test reads the
// slot's own flag, not the isKinematic field.
btRigidBody* dynamicBody(physics_detail::BodySlot* slot) {
    return slot && slot->rb && !slot->kinematic ? slot->rb.get() : nullptr;
}
}  // namespace

Vec3 Body::velocity() const {
    if (slot_ && slot_->rb) return fromBt(slot_->rb->getLinearVelocity());
    return velocity_;
}

void Body::setVelocity(Vec3 v) {
    if (isKinematic) return;
    if (btRigidBody* rb = dynamicBody(slot_)) {
        rb->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, and a sleeping body is not
        // moved, so without this the new velocity would have no effect.
        rb->activate(true);
    } else {
        velocity_ = v;
    }
}

void Body::settleVelocity(Vec3 v, Vec3 angularDegreesPerSecond) {
    if (isKinematic) return;
    btRigidBody* rb = dynamicBody(slot_);
    if (!rb) {
        velocity_ = v;
        angularVelocity_ = angularDegreesPerSecond;
        return;
    }
    if (!rb->isActive()) return;
    rb->setLinearVelocity(toBt(v));
    rb->setAngularVelocity(toBt(angularDegreesPerSecond * math::kDegToRad));
}

Vec3 Body::angularVelocity() const {
    if (slot_ && slot_->rb) return fromBt(slot_->rb->getAngularVelocity()) * math::kRadToDeg;
    return angularVelocity_;
}

void Body::setAngularVelocity(Vec3 degreesPerSecond) {
    if (isKinematic) return;
    if (btRigidBody* rb = dynamicBody(slot_)) {
        rb->setAngularVelocity(toBt(degreesPerSecond * math::kDegToRad));
        rb->activate(true);
    } else {
        angularVelocity_ = degreesPerSecond;
    }
}

void Body::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    float m = usableMass(*this);
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            return;
        case ForceMode::Acceleration:
            // Scaled to a force so that the mass cancels out later: an acceleration of 5 on a mass
            // of 2 is gathered as 10.
            force_ += force * m;
            return;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 to the velocity. Going through setVelocity
            // also wakes the body.
            setVelocity(velocity() + force / m);
            return;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            return;
    }
}

void Body::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (isKinematic) return;
    float m = usableMass(*this);
    // The lever arm in world axes. Both the torque and Bullet's applyImpulse need the point
    // relative to the centre of mass, not the world point itself.
    Vec3 arm = worldPoint - worldCenterOfMass();
    btRigidBody* rb = dynamicBody(slot_);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            Vec3 f = mode == ForceMode::Force ? force : force * m;
            force_ += f;
            torque_ += cross(arm, f);
            return;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            Vec3 impulse = mode == ForceMode::Impulse ? force : force * m;
            if (rb) {
                rb->applyImpulse(toBt(impulse), toBt(arm));
                rb->activate(true);
            } else {
                velocity_ += impulse / m;
            }
            return;
        }
    }
}

void Body::addExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier,
                             ForceMode mode) {
    if (isKinematic || !slot_) return;
    // A body that joined since the world was last built has no bounds yet: it is measured from
    // its centre of mass.
    btVector3 lo = toBt(worldCenterOfMass()), hi = lo;
    if (slot_->rb) slot_->rb->getAabb(lo, hi);
    // Clamping each coordinate to the bounds gives the closest point of the box. A centre inside
    // the box is its own nearest point, so d is 0 and the push has full strength.
    Vec3 nearest(std::clamp(centre.x, float(lo.x()), float(hi.x())),
                 std::clamp(centre.y, float(lo.y()), float(hi.y())),
                 std::clamp(centre.z, float(lo.z()), float(hi.z())));
    float d = distance(nearest, centre);
    if (radius > 0 && d > radius) return;
    // With strength 100 and radius 10, a nearest point 4 m away gives a falloff of 0.6 and a push
    // of 60. The return above keeps this from going negative.
    float falloff = radius > 0 ? 1 - d / radius : 1;
    Vec3 from = centre - Vec3::up() * upwardsModifier;
    Vec3 dir = (worldCenterOfMass() - from).normalized();
    // A lowered centre that falls on the centre of mass leaves no direction to push in, so the
    // push goes straight up.
    if (dir.isZero()) dir = Vec3::up();
    addForceAtPosition(dir * (strength * falloff), nearest, mode);
}

void Body::movePosition(Vec3 position) {
    // Only records the request; a second call before the step replaces the first.
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Body::moveRotation(Quat rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation;
}

Vec3 Body::worldCenterOfMass() const {
    if (slot_ && slot_->rb) return fromBt(slot_->rb->getCenterOfMassPosition());
    return object().position() + object().rotation() * centerOfMass;
}

Vec3 Body::supportNormal() const {
    return slot_ ? slot_->support : Vec3();
}

void Body::setFrictionOverride(float friction) {
    frictionOverride_ = friction;
}

// Blends only while the object still has the exact pose the last step left. If other code has
// moved or turned it since, its own position is returned, so a teleport shows at once instead of
// being smeared. At alpha 0.25, steps at x = 2 and x = 4 give 2.5.
Vec3 Body::interpolatedPosition() const {
    Vec3 p = object().position();
    if (!slot_ || !slot_->rb ||
        !physics_detail::samePose(p, object().rotation(), slot_->lastPos, slot_->lastRot))
        return p;
    return lerp(slot_->prevPos, slot_->lastPos, world_->interpolationAlpha());
}

// Tests position as well as rotation, so that both interpolated halves of the pose switch to the
// object's own values together.
Quat Body::interpolatedRotation() const {
    Quat q = object().rotation();
    if (!slot_ || !slot_->rb ||
        !physics_detail::samePose(object().position(), q, slot_->lastPos, slot_->lastRot))
        return q;
    return slerp(slot_->prevRot, slot_->lastRot, world_->interpolationAlpha());
}

bool Body::isSleeping() const {
    return slot_ && slot_->rb && !slot_->rb->isActive();
}

void Body::wakeUp() {
    if (slot_ && slot_->rb) slot_->rb->activate(true);
}

}  // namespace iron
