// Sphere casts: the ray walk with the shapes grown by the ball, filtered like ray casts.
#include "platform/physics/sphere_cast.h"

#include <algorithm>

#include "platform/physics/query_hits.h"
#include "platform/physics/ray_walk.h"

namespace iron::physics {

bool sphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                RayHit& hit, const SphereCastOptions& options) {
    PhysicsWorld* world = scene.findService<PhysicsWorld>();
    const float length = direction.length();
    if (!world || !(length > 1e-12f) || !(maxDistance > 0) || !(radius > 0)) return false;
    physics_detail::WorldImpl& impl = world->impl();
    const float reach = std::min(maxDistance, 1e6f);
    const Vec3 dir = direction / length;
    const btVector3 from = physics_detail::toBt(origin), unit = physics_detail::toBt(dir);
    physics_detail::QueryFilter filter;
    filter.ignore = options.ignore;
    filter.sceneryOnly = options.sceneryOnly;
    physics_detail::QueryFound found;
    if (!physics_detail::castThrough(impl.broadphase, from, unit, reach, radius, filter, found))
        return false;
    // The ball touched where its surface meets the normal, back from its centre.
    const btVector3 normal = found.normal.normalized();
    const btVector3 centre = from + unit * found.distance;
    const btVector3 touch = centre - (normal.dot(unit) > 0 ? -normal : normal) * radius;
    return physics_detail::describeHit(*found.object, found.child, touch, normal, dir,
                                       float(found.distance), hit);
}

}  // namespace iron::physics
