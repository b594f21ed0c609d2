// Conversions between our math types and Bullet's (inside the physics module only).
#pragma once

#include <LinearMath/btTransform.h>

#include "platform/core/math.h"

namespace iron::physics_detail {

// Converts vectors, rotations and poses to Bullet's types and vectors and rotations back, and
// compares poses.
inline btVector3 toBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 fromBt(const btVector3& v) {
    return Vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion toBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat fromBt(const btQuaternion& q) {
    // Our constructor takes w first, while Bullet's takes it last.
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

// Compares exactly, without tolerance, so even a tiny move counts as a different pose.
inline bool samePose(Vec3 p, Quat q, Vec3 p2, Quat q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.w == q2.w && q.x == q2.x && q.y == q2.y &&
           q.z == q2.z;
}

}  // namespace iron::physics_detail
