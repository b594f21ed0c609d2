// CameraClearance: the pull-in along the view line and the ease back out.
#include "platform/physics/camera_clearance.h"

#include <cmath>

#include "platform/physics/sphere_cast.h"

namespace iron {

namespace {

/// How far a ball can travel from `from` toward `to` before it meets scenery.
float clearReach(Scene& scene, Vec3 from, Vec3 to, float radius) {
    const Vec3 way = to - from;
    const float length = way.length();
    if (!(length > 1e-4f)) return length;
    RayHit hit;
    SphereCastOptions scenery;
    scenery.sceneryOnly = true;
    if (physics::sphereCast(scene, from, radius, way, length, hit, scenery)) return hit.distance;
    return length;
}

}  // namespace

Vec3 CameraClearance::place(Scene& scene, Vec3 anchor, Vec3 pivot, Vec3 wanted, float step) {
    // The camera's offset from the pivot, kept when the pivot has to move: the view keeps its
    // direction.
    const Vec3 back = wanted - pivot;
    const Vec3 toPivot = pivot - anchor;
    const float pivotLength = toPivot.length();
    if (pivotLength > 1e-4f) {
        const float reach = clearReach(scene, anchor, pivot, radius);
        if (reach < pivotLength) pivot = anchor + toPivot * (reach / pivotLength);
    }

    const float full = back.length();
    if (!(full > 1e-4f)) return pivot;
    const float clear = clearReach(scene, pivot, pivot + back, radius);
    if (allowed_ < 0 || clear <= allowed_) {
        allowed_ = clear;
    } else if (step > 0) {
        allowed_ += (clear - allowed_) * (1 - std::exp(-easeOutRate * step));
        if (clear - allowed_ < 1e-3f) allowed_ = clear;
    }
    return pivot + back * (allowed_ / full);
}

}  // namespace iron
