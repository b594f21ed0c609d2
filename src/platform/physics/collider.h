// Colliders: the shapes bodies collide with, contact reporters and trigger volumes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

class Body;
class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
struct ColliderSlot;
}  // namespace physics_detail

enum class ColliderKind { Box, Sphere, Capsule, Terrain, Mesh };

/// A designer value a body or collider cannot be built from, and the field that holds it.
struct PhysicsFieldProblem {
    std::string field;
    std::string message;
};

/// Base of every collider. A collider moves with the nearest Body on its object or above it;
/// without one it stays where it is (scenery). A trigger volume reports what enters it and
/// stops nothing. The shape is read from the fields (and the object's scale) when the
/// collider joins the world, on activation; call refresh() after changing them later.
class Collider : public Component {
  public:
    bool isTrigger = false;
    /// Centre of the shape in the object's axes.
    Vec3 center;
    float friction = 0.6f;
    /// 0 for no bounce, 1 for a full one.
    float bounciness = 0;

    ~Collider() override;
    void onActivate() override;
    void onDeactivate() override;

    virtual ColliderKind kind() const = 0;
    /// The body it moves with while in the world, or null.
    Body* attachedBody() const;
    bool isInWorld() const { return slot_ != nullptr; }
    /// Rebuilds the shape from the fields now (it leaves and rejoins the world).
    void refresh();

  private:
    friend struct physics_detail::WorldImpl;
    physics_detail::ColliderSlot* slot_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    /// Full edge lengths along the object's axes.
    Vec3 size = Vec3::one();
    ColliderKind kind() const override { return ColliderKind::Box; }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderKind kind() const override { return ColliderKind::Sphere; }
};

/// A capsule along one of the object's axes; `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    /// 0 along X, 1 along Y, 2 along Z.
    int32_t direction = 1;
    ColliderKind kind() const override { return ColliderKind::Capsule; }
};

}  // namespace iron
