// Sphere casts over Bullet's convex sweep, filtered like ray casts.
#include "platform/physics/sphere_cast.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron::physics {

namespace {

using physics_detail::BtOwner;

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    SweepCallback(const btVector3& from, const btVector3& to, const SphereCastOptions& options)
        : ClosestConvexResultCallback(from, to), options_(options) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (options_.sceneryOnly && proxy->m_collisionFilterGroup != physics_detail::kStatic)
            return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const BtOwner*>(obj->getUserPointer());
        if (!info || (!info->sole && info->children.empty())) return false;
        if (!obj->hasContactResponse()) return false;  // trigger volumes
        if (options_.ignore) {
            const SceneObject* o = info->body ? info->body->object : info->sole->object;
            if (o == options_.ignore || o->isDescendantOf(*options_.ignore)) return false;
        }
        return true;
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
    impl.flush();
    const float reach = std::min(maxDistance, 1e6f);
    const Vec3 dir = direction / length;
    btSphereShape ball(radius);
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(physics_detail::toBt(origin));
    to.setOrigin(physics_detail::toBt(origin + dir * reach));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), options);
    impl.world.convexSweepTest(&ball, from, to, cb);
    if (!cb.hasHit()) return false;
    auto* info = static_cast<const BtOwner*>(cb.m_hitCollisionObject->getUserPointer());
    physics_detail::ColliderSlot* s = info->colliderAt(cb.child);
    if (!s) return false;
    Vec3 n = physics_detail::fromBt(cb.m_hitNormalWorld).normalized();
    if (dot(n, dir) > 0) n = -n;  // triangles are met from either side
    hit.point = physics_detail::fromBt(cb.m_hitPointWorld);
    hit.normal = n;
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.collider = s->collider;
    hit.body = s->owner ? s->owner->body : nullptr;
    hit.object = hit.body ? &hit.body->object() : s->object;
    return true;
}

}  // namespace iron::physics
