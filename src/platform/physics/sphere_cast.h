// Sphere casts: a ball swept along a line, stopped by the first collider it would touch.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace iron {

class Scene;
class SceneObject;

struct SphereCastOptions {
    /// Only colliders without a body stop the ball: buildings, trees, rocks and the ground.
    /// Vehicles, shells and anything else that moves is passed through.
    bool sceneryOnly = false;
    /// Colliders of this object and its descendants are passed through.
    const SceneObject* ignore = nullptr;
};

namespace physics {

/// Sweeps a ball of `radius` from `origin` along `direction` up to `maxDistance` (of its
/// centre's travel). True with the first contact in `hit`: `distance` is how far the centre
/// got, `point` where the ball touched, `normal` facing back along the sweep. Trigger volumes
/// never stop it, and, as with rays, neither does a shape the ball starts inside: a caller
/// that must not start inside scenery sweeps from a point known to be clear. False when
/// nothing is met or the scene has no physics world.
bool sphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                RayHit& hit, const SphereCastOptions& options = {});

}  // namespace physics
}  // namespace iron
