// Rays against single shapes, worked out exactly: boxes, balls, capsules and the height grid.
#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;
class btHeightfieldTerrainShape;

namespace iron::physics_detail {

/// Where a ray first enters a shape: `distance` along its unit direction, and the outward
/// surface normal there.
struct ShapeHit {
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};
};

/// Bullet's own casts stopped once within a millimetre of a convex shape, so a ray met it a
/// little grown; ours meet boxes, balls and capsules grown by half that. A ray that runs along
/// a face (down a wall's face on a grid line) still meets it, as it always did.
constexpr btScalar kRaySkin = btScalar(0.0005);

/// What a shape test found: a hit, nothing, or a shape these tests do not cover (the caller
/// then asks Bullet).
enum class RayAnswer { hit, miss, notCovered };

/// The ray from `from` along the unit vector `dir` against `shape` posed at `pose`, grown by
/// `grow` all round, up to `reach`: with `grow` a ball's radius, where that ball swept along
/// the ray first touches the shape. Boxes are Bullet's: the box shrunk by its margin and grown
/// again by a ball of it, so corners and edges are rounded as collisions see them. A ray
/// starting inside a shape does not hit it. Covers boxes, spheres, capsules and (for rays
/// only) upright height grids cut Bullet's plain way; anything else (meshes, compounds,
/// scaled shapes) is `notCovered`.
RayAnswer rayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& dir, btScalar reach, btScalar grow, ShapeHit& hit);

// The single tests, in the shape's own frame (exposed for their tests).

/// A box with `half` extents whose edges are rounded by `rounding` (at most the smallest half
/// extent).
bool rayRoundedBox(const btVector3& from, const btVector3& dir, const btVector3& half,
                   btScalar rounding, btScalar reach, ShapeHit& hit);
bool rayBall(const btVector3& from, const btVector3& dir, const btVector3& centre, btScalar radius,
             btScalar reach, ShapeHit& hit);
/// The points within `radius` of the segment from `a` to `b`.
bool rayCapsule(const btVector3& from, const btVector3& dir, const btVector3& a, const btVector3& b,
                btScalar radius, btScalar reach, ShapeHit& hit);
/// The grid's triangles, met from above or below; false also for grids it does not cover
/// (see `groundRayCovers`).
bool rayGround(const btHeightfieldTerrainShape& grid, const btVector3& from, const btVector3& dir,
               btScalar reach, ShapeHit& hit);
bool groundRayCovers(const btHeightfieldTerrainShape& grid);

}  // namespace iron::physics_detail
