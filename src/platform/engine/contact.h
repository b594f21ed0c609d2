// What a contact or a trigger entry tells the components of both objects involved.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace iron {

class Component;
class SceneObject;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // pointing from the other collider toward this one
};

/// A physical contact that began. `otherObject` is the object owning the other collider's
/// body, or the collider's own object when it has no body.
struct Contact {
    Component* otherCollider = nullptr;
    Component* otherBody = nullptr;
    SceneObject* otherObject = nullptr;
    Component* ownCollider = nullptr;
    std::vector<ContactPoint> points;
    Vec3 relativeVelocity;
};

/// Another collider entered one of this object's trigger volumes (or this object's collider
/// entered another's trigger).
struct TriggerEntry {
    Component* otherCollider = nullptr;
    Component* otherBody = nullptr;
    SceneObject* otherObject = nullptr;
    Component* ownCollider = nullptr;
};

}  // namespace iron
