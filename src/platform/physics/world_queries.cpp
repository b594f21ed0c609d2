// Ray casts and collision ignoring.
#include <algorithm>

#include "platform/physics/query_hits.h"
#include "platform/physics/ray_walk.h"

namespace iron::physics_detail {

namespace {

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
    QueryFilter meets;
    meets.hitTriggers = options.hitTriggers;
    meets.ignore = options.ignore;
    meets.hitBodies = options.hitBodies;
    QueryFound found;
    return castThrough(broadphase, from, unit, reach, 0, meets, found) &&
           describeHit(*found.object, found.child, from + unit * found.distance, found.normal, dir,
                       float(found.distance), hit);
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
