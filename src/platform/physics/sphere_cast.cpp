// Sphere casts over Bullet's convex sweep, filtered like ray casts.
#include "platform/physics/sphere_cast.h"

#include <algorithm>

#include "platform/physics/query_hits.h"

namespace iron::physics {

namespace {

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    SweepCallback(const btVector3& from, const btVector3& to, const SphereCastOptions& options)
        : ClosestConvexResultCallback(from, to), options_(options) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (options_.sceneryOnly && proxy->m_collisionFilterGroup != physics_detail::kStatic)
            return false;
        return physics_detail::queryMayMeet(
            *static_cast<const btCollisionObject*>(proxy->m_clientObject), false, options_.ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // For a compound, Bullet names the child it met in the triangle index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    int child = -1;

  private:
    const SphereCastOptions& options_;
};

}  // namespace

bool sphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                RayHit& hit, const SphereCastOptions& options) {
    PhysicsWorld* world = scene.findService<PhysicsWorld>();
    const float length = direction.length();
    if (!world || !(length > 1e-12f) || !(maxDistance > 0) || !(radius > 0)) return false;
    physics_detail::WorldImpl& impl = world->impl();
    const float reach = std::min(maxDistance, 1e6f);
    const Vec3 dir = direction / length;
    btSphereShape ball(radius);
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(physics_detail::toBt(origin));
    to.setOrigin(physics_detail::toBt(origin + dir * reach));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), options);
    impl.world.convexSweepTest(&ball, from, to, cb);
    return cb.hasHit() && physics_detail::describeHit(*cb.m_hitCollisionObject, cb.child,
                                                      cb.m_hitPointWorld, cb.m_hitNormalWorld, dir,
                                                      float(cb.m_closestHitFraction) * reach, hit);
}

}  // namespace iron::physics
