// Body: the component that puts its object under the physics world's control.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
struct BodySlot;
}  // namespace physics_detail

/// How a force given to a body acts. Force and Acceleration push through the next physics
/// step; Impulse and VelocityChange change the velocity at once. Acceleration and
/// VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// A rigid body. Its shape is the colliders on its object and on descendants that have no
/// body of their own. While the body is dynamic the physics world moves the object after
/// each step; a kinematic body follows its object (or movePosition / moveRotation) and
/// pushes dynamic bodies out of its way. Angles and angular speeds are in degrees.
class Body : public Component {
  public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    /// No contact or force turns the body; code may still rotate it.
    bool freezeRotation = false;
    /// Velocity lost per second, as a fraction per unit: 0 keeps it, larger values brake harder.
    float drag = 0;
    float angularDrag = 0.05f;
    /// Offset of the centre of mass from the object's origin, in the object's axes. Zero
    /// means: the collider's centre for a body with one collider, the origin otherwise.
    Vec3 centerOfMass;

    Body();
    ~Body() override;
    void onActivate() override;
    void onDeactivate() override;

    Vec3 velocity() const;
    /// Ignored on a kinematic body (its velocity follows its moves).
    void setVelocity(Vec3 v);
    /// Sets the velocity without waking the body: asleep it stays asleep (and still), awake it
    /// keeps counting towards sleep while it is slow. For drives holding a body at rest.
    void settleVelocity(Vec3 v, Vec3 angularDegreesPerSecond);
    /// World axes, degrees per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A force acting at a world point, which also turns the body.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Changes the velocity at once by `change`, whatever the mass.
    void addVelocityChange(Vec3 change) { addForce(change, ForceMode::VelocityChange); }
    /// A push away from `centre`: `strength` at the centre, falling off linearly to nothing
    /// at `radius` (measured to the nearest point of the body's bounds; a radius of 0 means
    /// no fall-off). The push points from the centre, lowered by `upwardsModifier`, to the
    /// centre of mass, and acts on the body's nearest point, so it also spins the body.
    void addExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Moves the body to `position` at the next physics step: a kinematic body travels
    /// there (pushing what is in the way), a dynamic one is put there.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    Vec3 worldCenterOfMass() const;
    /// The average normal of the contacts that held the body up during the last step
    /// (those facing upward), or zero when it stands on nothing.
    Vec3 supportNormal() const;
    /// Overrides the friction of every contact of this body (a tracked drive does its own
    /// grip); a negative value goes back to the colliders' friction.
    void setFrictionOverride(float friction);
    float frictionOverride() const { return frictionOverride_; }

    /// The pose between the last two physics steps that matches the time now, for smooth
    /// following and drawing while the frame rate differs from the physics rate.
    Vec3 interpolatedPosition() const;
    Quat interpolatedRotation() const;

    bool isInWorld() const { return slot_ != nullptr; }
    bool isSleeping() const;
    void wakeUp();

  private:
    friend struct physics_detail::WorldImpl;
    physics_detail::BodySlot* slot_ = nullptr;
    PhysicsWorld* world_ = nullptr;

    // Kept here while the body has no rigid body yet (or is out of the world).
    Vec3 velocity_;
    Vec3 angularVelocity_;
    // Continuous pushes gathered until the next step.
    Vec3 force_;
    Vec3 torque_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;
    float frictionOverride_ = -1;
};

}  // namespace iron
