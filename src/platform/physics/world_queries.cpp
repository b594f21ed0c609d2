// Ray casts, with our own walk of the broadphase and exact shape tests, and collision ignoring.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/query_hits.h"
#include "platform/physics/ray_shapes.h"

namespace iron::physics_detail {

namespace {

// Bullet's own ray test, for the shapes ours do not cover (meshes, grids cut another way):
// the closest hit on one shape, if nearer than `best`.
class ClosestOnShape : public btCollisionWorld::ClosestRayResultCallback {
  public:
    ClosestOnShape(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {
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

// One ray through the world. The broadphase trees are walked nearest box first, and the
// closest hit so far bounds what is still worth a look; the ground and other large shapes
// wait to the end, when that bound is shortest.
class RayWalk {
  public:
    RayWalk(const btVector3& from, const btVector3& dir, btScalar reach, const RayOptions& options)
        : from_(from), dir_(dir), reach_(reach), best_(reach), options_(options) {
        for (int k = 0; k < 3; ++k) {
            // A ray along an axis never crosses the planes across it: an inverse that large
            // keeps every box test finite.
            const btScalar d = dir[k];
            inverse_[k] = std::fabs(d) > btScalar(1e-20) ? 1 / d : btScalar(1e20);
        }
    }

    void run(btDbvtBroadphase& broadphase) {
        walk(broadphase.m_sets[0].m_root);
        walk(broadphase.m_sets[1].m_root);
        for (int i = 0; i < laterCount_; ++i) look(*later_[i]);
    }

    bool found() const { return object_ != nullptr; }
    const btCollisionObject& object() const { return *object_; }
    int child() const { return child_; }
    btScalar distance() const { return best_; }
    const btVector3& normal() const { return normal_; }

  private:
    // Where the ray enters the box, or past the closest hit when it misses it.
    btScalar enter(const btDbvtVolume& box) const {
        const btVector3 a = (box.Mins() - from_) * inverse_;
        const btVector3 b = (box.Maxs() - from_) * inverse_;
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
        if (at < best_) stack[depth++] = {root, at};
        while (depth > 0) {
            const Entry e = stack[--depth];
            if (!(e.at < best_)) continue;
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
                if (farAt < best_) walk(far);
                if (nearAt < best_) walk(near);
                continue;
            }
            if (farAt < best_) stack[depth++] = {far, farAt};
            if (nearAt < best_) stack[depth++] = {near, nearAt};
        }
    }

    void meet(const btBroadphaseProxy& proxy) {
        const auto& obj = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (!queryMayMeet(obj, options_.hitTriggers, options_.ignore, options_.hitBodies)) return;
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
        switch (rayShape(shape, pose, from_, dir_, best_, h)) {
            case RayAnswer::hit:
                if (h.distance < best_) note(obj, child, h.distance, h.normal);
                return;
            case RayAnswer::miss:
                return;
            case RayAnswer::notCovered:
                break;
        }
        const btVector3 to = from_ + dir_ * reach_;
        ClosestOnShape cb(from_, to);
        cb.m_closestHitFraction = best_ / reach_;
        btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
        start.setOrigin(from_);
        end.setOrigin(to);
        btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&obj), &shape,
                                        pose, cb);
        const btScalar distance = cb.m_closestHitFraction * reach_;
        if (cb.hasHit() && distance < best_)
            note(obj, child >= 0 ? child : cb.child, distance, cb.m_hitNormalWorld);
    }

    void note(const btCollisionObject& obj, int child, btScalar distance, const btVector3& normal) {
        object_ = &obj;
        child_ = child;
        best_ = distance;
        normal_ = normal;
    }

    static constexpr btScalar kMissed = std::numeric_limits<btScalar>::max();
    static constexpr int kStackRoom = 128;
    static constexpr int kLaterRoom = 16;

    btVector3 from_, dir_, inverse_;
    btScalar reach_, best_;
    const RayOptions& options_;
    const btCollisionObject* object_ = nullptr;
    int child_ = -1;
    btVector3 normal_{0, 0, 0};
    const btCollisionObject* later_[kLaterRoom];
    int laterCount_ = 0;
};

btCollisionObject* bulletObjectOf(const ColliderSlot& s) {
    if (s.own) return s.own.get();
    return s.owner && s.owner->rb ? s.owner->rb.get() : nullptr;
}

}  // namespace

bool WorldImpl::rayCast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                        const RayOptions& options) {
    float length = direction.length();
    if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
    float reach = std::min(maxDistance, 1e6f);
    Vec3 dir = direction / length;
    const btVector3 from = toBt(origin), unit = toBt(dir);
    RayWalk ray(from, unit, reach, options);
    ray.run(broadphase);
    return ray.found() && describeHit(ray.object(), ray.child(), from + unit * ray.distance(),
                                      ray.normal(), dir, float(ray.distance()), hit);
}

bool WorldImpl::isIgnored(const ColliderSlot& a, const ColliderSlot& b) const {
    return !ignored.empty() && ignored.count(pairKey(a.id, b.id)) > 0;
}

void WorldImpl::ignore(ColliderSlot& a, ColliderSlot& b, bool on) {
    if (&a == &b) return;
    uint64_t key = pairKey(a.id, b.id);
    if (on) {
        // Room for twice the pairs, as for the bodies' table.
        if (ignored.size() * 2 + 2 > ignored.bucket_count())
            ignored.reserve(ignored.size() * 2 + 16);
        if (!ignored.insert(key).second) return;
        a.ignoredWith.push_back(&b);
        b.ignoredWith.push_back(&a);
    } else {
        if (!ignored.erase(key)) return;
        std::erase(a.ignoredWith, &b);
        std::erase(b.ignoredWith, &a);
    }
    // Pairs the broadphase found already keep their contacts: renewing one side's entry makes
    // it ask the filter again.
    btCollisionObject* o = bulletObjectOf(a);
    if (!o || !o->getBroadphaseHandle()) o = bulletObjectOf(b);
    if (o && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
}

}  // namespace iron::physics_detail

namespace iron::physics {

using physics_detail::WorldImpl;

void ignoreCollision(Collider& a, Collider& b, bool ignore) {
    auto* sa = WorldImpl::slotOf(a);
    auto* sb = WorldImpl::slotOf(b);
    // Outside the world there is nothing to ignore; the pair would collide on joining anyway.
    if (!sa || !sb || sa->world != sb->world) return;
    sa->world->ignore(*sa, *sb, ignore);
}

bool isIgnoringCollision(const Collider& a, const Collider& b) {
    auto* sa = WorldImpl::slotOf(a);
    auto* sb = WorldImpl::slotOf(b);
    return sa && sb && sa->world == sb->world && sa->world->isIgnored(*sa, *sb);
}

}  // namespace iron::physics
