// What ray casts and sphere casts share: which Bullet objects they may stop at, and the hit.
#pragma once

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

/// Whether a query may stop at `obj`: it stands for colliders (a body without any does not),
/// it is solid unless trigger volumes are asked for, it moves with no body unless bodies are
/// asked for, and it is not `ignore` or under it.
inline bool queryMayMeet(const btCollisionObject& obj, bool hitTriggers, const SceneObject* ignore,
                         bool hitBodies = true) {
    auto* info = static_cast<const BtOwner*>(obj.getUserPointer());
    if (!info || (!info->sole && info->children.empty())) return false;
    if (!hitTriggers && !obj.hasContactResponse()) return false;
    if (!hitBodies && info->body) return false;
    if (ignore) {
        const SceneObject* o = info->body ? info->body->object : info->sole->object;
        if (o == ignore || o->isDescendantOf(*ignore)) return false;
    }
    return true;
}

/// Fills `hit` with what a query along `dir` met: compound child `child` of `obj` (Bullet
/// names it in the triangle index; -1 for none), at `point` with the normal turned to face
/// back along the query. False when no collider stands behind it.
inline bool describeHit(const btCollisionObject& obj, int child, const btVector3& point,
                        const btVector3& normal, Vec3 dir, float distance, RayHit& hit) {
    auto* info = static_cast<const BtOwner*>(obj.getUserPointer());
    ColliderSlot* s = info ? info->colliderAt(child) : nullptr;
    if (!s) return false;
    Vec3 n = fromBt(normal).normalized();
    if (dot(n, dir) > 0) n = -n;  // triangles are met from either side
    hit.point = fromBt(point);
    hit.normal = n;
    hit.distance = distance;
    hit.collider = s->collider;
    hit.body = s->owner ? s->owner->body : nullptr;
    hit.object = hit.body ? &hit.body->object() : s->object;
    return true;
}

}  // namespace iron::physics_detail
