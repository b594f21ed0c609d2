// The broadphase walk behind ray casts and sphere casts, nearest first and bounded by the best hit.
#include "platform/physics/ray_walk.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/query_hits.h"
#include "platform/physics/ray_shapes.h"

namespace iron::physics_detail {

namespace {

// Bullet's own ray test, for the shapes ours do not cover (meshes, grids cut another way).
class ClosestRay : public btCollisionWorld::ClosestRayResultCallback {
  public:
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        // The finer of Bullet's two ways of casting at round and boxy shapes: aim points land on
        // the surface, not a few millimetres off it.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet names the child it hit in the triangle index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    int child = -1;
};

// Bullet's own sweep of a ball, for the same shapes and the ground.
class ClosestSweep : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    using ClosestConvexResultCallback::ClosestConvexResultCallback;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    int child = -1;
};

class Walk {
  public:
    Walk(const btVector3& from, const btVector3& dir, btScalar reach, btScalar radius,
         const QueryFilter& filter)
        : from_(from), dir_(dir), reach_(reach), radius_(radius), filter_(filter) {
        found_.distance = reach;
        for (int k = 0; k < 3; ++k) {
            // A query along an axis never crosses the planes across it: an inverse that large
            // keeps every box test finite.
            const btScalar d = dir[k];
            inverse_[k] = std::fabs(d) > btScalar(1e-20) ? 1 / d : btScalar(1e20);
        }
    }

    bool run(btDbvtBroadphase& broadphase, QueryFound& found) {
        walk(broadphase.m_sets[0].m_root);
        walk(broadphase.m_sets[1].m_root);
        // The ground and other large shapes wait to the end, when the bound is shortest.
        for (int i = 0; i < laterCount_; ++i) look(*later_[i]);
        if (!found_.object) return false;
        found = found_;
        return true;
    }

  private:
    btScalar best() const { return found_.distance; }

    // Where the query enters the box (grown by the ball), or kMissed.
    btScalar enter(const btDbvtVolume& box) const {
        const btVector3 grow(radius_, radius_, radius_);
        const btVector3 a = (box.Mins() - grow - from_) * inverse_;
        const btVector3 b = (box.Maxs() + grow - from_) * inverse_;
        const btScalar in = std::max(
            {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()), btScalar(0)});
        const btScalar out =
            std::min({std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())});
        return in <= out ? in : kMissed;
    }

    void walk(const btDbvtNode* root) {
        if (!root) return;
        struct Entry {
            const btDbvtNode* node;
            btScalar at;
        };
        // Nearer child first: the stack grows by at most one a level.
        Entry stack[kStackRoom];
        int depth = 0;
        const btScalar at = enter(root->volume);
        if (at < best()) stack[depth++] = {root, at};
        while (depth > 0) {
            const Entry e = stack[--depth];
            if (!(e.at < best())) continue;
            if (e.node->isleaf()) {
                meet(*static_cast<const btBroadphaseProxy*>(e.node->data));
                continue;
            }
            const btDbvtNode* near = e.node->childs[0];
            const btDbvtNode* far = e.node->childs[1];
            btScalar nearAt = enter(near->volume), farAt = enter(far->volume);
            if (farAt < nearAt) {
                std::swap(near, far);
                std::swap(nearAt, farAt);
            }
            if (depth + 2 > kStackRoom) {
                // Deeper than any tree the game builds: walk the rest of this branch apart.
                if (farAt < best()) walk(far);
                if (nearAt < best()) walk(near);
                continue;
            }
            if (farAt < best()) stack[depth++] = {far, farAt};
            if (nearAt < best()) stack[depth++] = {near, nearAt};
        }
    }

    void meet(const btBroadphaseProxy& proxy) {
        if (filter_.sceneryOnly && proxy.m_collisionFilterGroup != kStatic) return;
        const auto& obj = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (!queryMayMeet(obj, filter_.hitTriggers, filter_.ignore, filter_.hitBodies)) return;
        if (obj.getCollisionShape()->isConcave() && laterCount_ < kLaterRoom) {
            later_[laterCount_++] = &obj;
            return;
        }
        look(obj);
    }

    void look(const btCollisionObject& obj) {
        const btCollisionShape& shape = *obj.getCollisionShape();
        const btTransform& pose = obj.getWorldTransform();
        if (!shape.isCompound()) {
            test(obj, shape, pose, -1);
            return;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0, n = compound.getNumChildShapes(); i < n; ++i)
            test(obj, *compound.getChildShape(i), pose * compound.getChildTransform(i), i);
    }

    void test(const btCollisionObject& obj, const btCollisionShape& shape, const btTransform& pose,
              int child) {
        ShapeHit h;
        // Rays meet convex shapes with Bullet's skin; the ground's triangles are met exactly,
        // as Bullet's triangle test meets them.
        const btScalar grow = radius_ > 0                                       ? radius_
                              : shape.getShapeType() == TERRAIN_SHAPE_PROXYTYPE ? btScalar(0)
                                                                                : kRaySkin;
        switch (rayShape(shape, pose, from_, dir_, best(), grow, h)) {
            case RayAnswer::hit:
                if (h.distance < best()) note(obj, child, h.distance, h.normal);
                return;
            case RayAnswer::miss:
                return;
            case RayAnswer::notCovered:
                break;
        }
        const btVector3 to = from_ + dir_ * reach_;
        btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
        start.setOrigin(from_);
        end.setOrigin(to);
        auto* object = const_cast<btCollisionObject*>(&obj);
        if (radius_ > 0) {
            const btSphereShape ball(radius_);
            ClosestSweep cb(from_, to);
            cb.m_closestHitFraction = best() / reach_;
            btCollisionWorld::objectQuerySingle(&ball, start, end, object, &shape, pose, cb, 0);
            const btScalar distance = cb.m_closestHitFraction * reach_;
            if (cb.hasHit() && distance < best())
                note(obj, child >= 0 ? child : cb.child, distance, cb.m_hitNormalWorld);
            return;
        }
        ClosestRay cb(from_, to);
        cb.m_closestHitFraction = best() / reach_;
        btCollisionWorld::rayTestSingle(start, end, object, &shape, pose, cb);
        const btScalar distance = cb.m_closestHitFraction * reach_;
        if (cb.hasHit() && distance < best())
            note(obj, child >= 0 ? child : cb.child, distance, cb.m_hitNormalWorld);
    }

    void note(const btCollisionObject& obj, int child, btScalar distance, const btVector3& normal) {
        found_.object = &obj;
        found_.child = child;
        found_.distance = distance;
        found_.normal = normal;
    }

    static constexpr btScalar kMissed = std::numeric_limits<btScalar>::max();
    static constexpr int kStackRoom = 128;
    static constexpr int kLaterRoom = 16;

    btVector3 from_, dir_, inverse_;
    btScalar reach_, radius_;
    const QueryFilter& filter_;
    QueryFound found_;
    const btCollisionObject* later_[kLaterRoom];
    int laterCount_ = 0;
};

}  // namespace

bool castThrough(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& dir,
                 btScalar reach, btScalar radius, const QueryFilter& filter, QueryFound& found) {
    return Walk(from, dir, reach, radius, filter).run(broadphase, found);
}

}  // namespace iron::physics_detail
