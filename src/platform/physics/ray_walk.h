// Rays and swept balls through the world: our own walk of the broadphase with exact shape tests.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace iron {
class SceneObject;
}

namespace iron::physics_detail {

/// Which collision objects a query may stop at (see queryMayMeet).
struct QueryFilter {
    bool hitTriggers = false;
    const SceneObject* ignore = nullptr;
    bool hitBodies = true;
    bool sceneryOnly = false;  // only objects in the fixed scenery's collision group
};

/// The first thing a query met: the object, the compound child (-1 for none), how far along
/// the query, and the surface normal there, facing the query.
struct QueryFound {
    const btCollisionObject* object = nullptr;
    int child = -1;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};
};

/// Sweeps a ball of `radius` (0 for a ray) from `from` along the unit vector `dir` up to
/// `reach`; true with the first object met in `found`. The broadphase trees are walked nearest
/// box first, and the closest hit so far bounds what is still worth a look; boxes, balls and
/// capsules are met exactly, as is the height grid by rays; other shapes go to Bullet's own
/// test. Shapes the query starts inside are passed through. Allocates nothing.
bool castThrough(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& dir,
                 btScalar reach, btScalar radius, const QueryFilter& filter, QueryFound& found);

}  // namespace iron::physics_detail
