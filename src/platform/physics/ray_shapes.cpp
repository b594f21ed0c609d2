// Exact ray tests for the shapes the game is built of, in place of Bullet's iterative casts.
#include "platform/physics/ray_shapes.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/grid_heights.h"

namespace iron::physics_detail {

namespace {

constexpr btScalar kFar = std::numeric_limits<btScalar>::max();

// Where a ray is inside the box from lo to hi: from `enter` to `exit` along it, entering
// through a face across `axis`.
struct Span {
    btScalar enter = -kFar;
    btScalar exit = kFar;
    int axis = 0;
};

bool across(const btVector3& from, const btVector3& dir, const btVector3& lo, const btVector3& hi,
            Span& s) {
    for (int k = 0; k < 3; ++k) {
        if (dir[k] == 0) {
            if (from[k] < lo[k] || from[k] > hi[k]) return false;
            continue;
        }
        const btScalar inv = 1 / dir[k];
        btScalar t0 = (lo[k] - from[k]) * inv, t1 = (hi[k] - from[k]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > s.enter) {
            s.enter = t0;
            s.axis = k;
        }
        s.exit = std::min(s.exit, t1);
        if (s.enter > s.exit) return false;
    }
    return true;
}

btVector3 axisNormal(int axis, const btVector3& dir) {
    btVector3 n(0, 0, 0);
    n[axis] = dir[axis] > 0 ? -1 : 1;
    return n;
}

btScalar distanceOutside(const btVector3& p, const btVector3& half) {
    btScalar sum = 0;
    for (int k = 0; k < 3; ++k) {
        const btScalar out = std::fabs(p[k]) - half[k];
        if (out > 0) sum += out * out;
    }
    return std::sqrt(sum);
}

// Keeps the nearer of two hits in `best`.
void keep(bool found, const ShapeHit& candidate, bool& any, ShapeHit& best) {
    if (found && (!any || candidate.distance < best.distance)) {
        best = candidate;
        any = true;
    }
}

// The rounded box as the union of three boxes, each as long as the whole box along one axis
// and as wide as its core across the others, and a capsule along each edge of the core: the
// first of them the ray enters is where it enters the whole.
bool roundedEdges(const btVector3& from, const btVector3& dir, const btVector3& half,
                  const btVector3& core, btScalar rounding, btScalar reach, ShapeHit& hit) {
    bool any = false;
    ShapeHit best;
    for (int k = 0; k < 3; ++k) {
        btVector3 extent = core;
        extent[k] = half[k];
        Span s;
        if (!across(from, dir, -extent, extent, s) || s.enter < 0 || s.enter > reach) continue;
        // Entering across its long axis, it meets a flat face. Entering from the side, it
        // meets the surface only where it runs along the rim, touching the rounded edge from
        // the face's plane: the face's normal then too.
        const btScalar along = std::fabs(from[k] + dir[k] * s.enter);
        const int axis = s.axis == k || along > core[k] ? k : s.axis;
        keep(true, ShapeHit{s.enter, axisNormal(axis, dir)}, any, best);
    }
    for (int k = 0; k < 3; ++k) {
        const int b = (k + 1) % 3, c = (k + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            btVector3 p0(0, 0, 0);
            p0[b] = corner & 1 ? core[b] : -core[b];
            p0[c] = corner & 2 ? core[c] : -core[c];
            btVector3 p1 = p0;
            p0[k] = -core[k];
            p1[k] = core[k];
            ShapeHit h;
            keep(rayCapsule(from, dir, p0, p1, rounding, reach, h), h, any, best);
        }
    }
    if (any) hit = best;
    return any;
}

// One triangle as Bullet's triangle ray test sees it, edges a hair wide.
bool rayTriangle(const btVector3& from, const btVector3& dir, const btVector3& v0,
                 const btVector3& v1, const btVector3& v2, btScalar reach, ShapeHit& hit) {
    const btVector3 n = (v1 - v0).cross(v2 - v0);
    const btScalar facing = n.dot(dir);
    const btScalar height = n.dot(from - v0);
    // Met only when the ray starts strictly on one side and heads for the other.
    if (facing == 0 || height == 0 || (height > 0) == (facing > 0)) return false;
    const btScalar t = -height / facing;
    if (!(t < reach)) return false;
    const btVector3 p = from + dir * t;
    const btScalar tolerance = n.length2() * btScalar(-0.0001);
    const btVector3 a = v0 - p, b = v1 - p, c = v2 - p;
    if (a.cross(b).dot(n) < tolerance || b.cross(c).dot(n) < tolerance ||
        c.cross(a).dot(n) < tolerance)
        return false;
    hit.distance = t;
    hit.normal = (facing > 0 ? -n : n).normalized();
    return true;
}

}  // namespace

bool rayBall(const btVector3& from, const btVector3& dir, const btVector3& centre, btScalar radius,
             btScalar reach, ShapeHit& hit) {
    const btVector3 off = from - centre;
    const btScalar c = off.length2() - radius * radius;
    const btScalar b = off.dot(dir);
    if (c <= 0 || b >= 0) return false;  // starts inside, or heads away
    const btScalar h = b * b - c;
    if (h < 0) return false;
    // The nearer root, written so that a start close to the surface loses no precision.
    const btScalar t = c / (-b + std::sqrt(h));
    if (t > reach) return false;
    hit.distance = t;
    hit.normal = (off + dir * t) / radius;
    return true;
}

bool rayCapsule(const btVector3& from, const btVector3& dir, const btVector3& a, const btVector3& b,
                btScalar radius, btScalar reach, ShapeHit& hit) {
    const btVector3 axis = b - a, off = from - a;
    const btScalar axisSq = axis.length2();
    const btScalar along = axis.dot(off);
    const btScalar s = axisSq > 0 ? std::clamp(along / axisSq, btScalar(0), btScalar(1)) : 0;
    if ((off - axis * s).length2() <= radius * radius) return false;  // starts inside
    bool any = false;
    ShapeHit best;
    // The side: the infinite cylinder around the axis, where it lies between the ends.
    const btScalar axisDir = axis.dot(dir);
    const btScalar k2 = axisSq - axisDir * axisDir;
    const btScalar k1 = axisSq * dir.dot(off) - along * axisDir;
    const btScalar k0 = axisSq * off.length2() - along * along - radius * radius * axisSq;
    if (k2 > axisSq * btScalar(1e-12) && k0 > 0 && k1 < 0) {
        const btScalar h = k1 * k1 - k2 * k0;
        if (h < 0) return false;  // passes the whole cylinder by
        const btScalar t = k0 / (-k1 + std::sqrt(h));
        const btScalar y = along + t * axisDir;
        if (y >= 0 && y <= axisSq && t <= reach) {
            const btVector3 p = off + dir * t;
            keep(true, ShapeHit{t, (p - axis * (y / axisSq)) / radius}, any, best);
        }
    }
    ShapeHit end;
    keep(rayBall(from, dir, a, radius, reach, end), end, any, best);
    keep(rayBall(from, dir, b, radius, reach, end), end, any, best);
    if (any) hit = best;
    return any;
}

bool rayRoundedBox(const btVector3& from, const btVector3& dir, const btVector3& half,
                   btScalar rounding, btScalar reach, ShapeHit& hit) {
    Span s;
    if (!across(from, dir, -half, half, s) || s.exit < 0 || s.enter > reach) return false;
    rounding = std::clamp(rounding, btScalar(0), std::min({half.x(), half.y(), half.z()}));
    const btVector3 core = half - btVector3(rounding, rounding, rounding);
    if (s.enter >= 0) {
        // Entering through a face away from its rounded rim: the flat face is the surface.
        const btVector3 p = from + dir * s.enter;
        const int b = (s.axis + 1) % 3, c = (s.axis + 2) % 3;
        if (rounding == 0 || (std::fabs(p[b]) <= core[b] && std::fabs(p[c]) <= core[c])) {
            hit.distance = s.enter;
            hit.normal = axisNormal(s.axis, dir);
            return true;
        }
    } else if (distanceOutside(from, core) <= rounding) {
        return false;  // starts inside
    }
    return roundedEdges(from, dir, half, core, rounding, reach, hit);
}

bool groundRayCovers(const btHeightfieldTerrainShape& grid) {
    return GridHeights(grid).heights != nullptr && !(grid.*GridFields::flip) &&
           !(grid.*GridFields::diamond) && !(grid.*GridFields::zigzag);
}

bool rayGround(const btHeightfieldTerrainShape& grid, const btVector3& from, const btVector3& dir,
               btScalar reach, ShapeHit& hit) {
    if (!groundRayCovers(grid)) return false;
    const GridHeights g(grid);
    if (g.lastX < 1 || g.lastZ < 1 || !(g.scale.x() > 0) || !(g.scale.z() > 0)) return false;
    // Only the stretch of the ray over the grid and within its heights can meet it.
    btVector3 lo, hi;
    grid.getAabb(btTransform::getIdentity(), lo, hi);
    Span s;
    if (!across(from, dir, lo, hi, s) || s.exit < 0 || s.enter > reach) return false;
    btScalar t = std::max(s.enter, btScalar(0));
    const btScalar end = std::min(s.exit, reach);

    // Walk the cells the ray crosses, nearest first, in grid units.
    const btScalar gx = from.x() / g.scale.x() - g.left, gz = from.z() / g.scale.z() - g.near;
    const btScalar dx = dir.x() / g.scale.x(), dz = dir.z() / g.scale.z();
    auto cell = [](btScalar v, int cells) { return std::clamp(int(std::floor(v)), 0, cells - 1); };
    int i = cell(gx + dx * t, g.lastX), j = cell(gz + dz * t, g.lastZ);
    const int stepI = dx > 0 ? 1 : -1, stepJ = dz > 0 ? 1 : -1;
    auto nextLine = [](btScalar start, btScalar slope, int index) {
        if (slope == 0) return kFar;
        return (btScalar(slope > 0 ? index + 1 : index) - start) / slope;
    };
    btScalar nextI = nextLine(gx, dx, i), nextJ = nextLine(gz, dz, j);
    for (int guard = g.lastX + g.lastZ + 2; guard > 0; --guard) {
        const btScalar leave = std::min({nextI, nextJ, end});
        const btScalar y0 = from.y() + dir.y() * t, y1 = from.y() + dir.y() * leave;
        const btScalar h00 = g.height(i, j), h10 = g.height(i + 1, j);
        const btScalar h01 = g.height(i, j + 1), h11 = g.height(i + 1, j + 1);
        const btScalar slack = btScalar(1e-3) * (std::fabs(y0) + std::fabs(y1) + 1);
        if (std::min(y0, y1) <= std::max({h00, h10, h01, h11}) + slack &&
            std::max(y0, y1) >= std::min({h00, h10, h01, h11}) - slack) {
            // Bullet's plain cut: from (i + 1, j) to (i, j + 1).
            const btVector3 v00 = g.vertex(i, j), v10 = g.vertex(i + 1, j);
            const btVector3 v01 = g.vertex(i, j + 1), v11 = g.vertex(i + 1, j + 1);
            bool any = false;
            ShapeHit best, h;
            keep(rayTriangle(from, dir, v00, v01, v10, reach, h), h, any, best);
            keep(rayTriangle(from, dir, v10, v01, v11, reach, h), h, any, best);
            if (any) {
                hit = best;
                return true;
            }
        }
        if (leave >= end) break;
        t = leave;
        if (nextI < nextJ) {
            i += stepI;
            if (i < 0 || i >= g.lastX) break;
            nextI = nextLine(gx, dx, i);
        } else {
            j += stepJ;
            if (j < 0 || j >= g.lastZ) break;
            nextJ = nextLine(gz, dz, j);
        }
    }
    return false;
}

RayAnswer rayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& dir, btScalar reach, btScalar grow, ShapeHit& hit) {
    const int type = shape.getShapeType();
    if (type != TERRAIN_SHAPE_PROXYTYPE && shape.getLocalScaling() != btVector3(1, 1, 1))
        return RayAnswer::notCovered;
    const btVector3 o = pose.invXform(from);
    const btVector3 d = dir * pose.getBasis();  // the basis's transpose turns it back
    bool found = false;
    switch (type) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3 half = box.getHalfExtentsWithMargin() + btVector3(grow, grow, grow);
            found = rayRoundedBox(o, d, half, box.getMargin() + grow, reach, hit);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            found =
                rayBall(o, d, btVector3(0, 0, 0),
                        static_cast<const btSphereShape&>(shape).getRadius() + grow, reach, hit);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 end(0, 0, 0);
            end[capsule.getUpAxis()] = capsule.getHalfHeight();
            found = rayCapsule(o, d, -end, end, capsule.getRadius() + grow, reach, hit);
            break;
        }
        case TERRAIN_SHAPE_PROXYTYPE: {
            const auto& grid = static_cast<const btHeightfieldTerrainShape&>(shape);
            if (grow > 0 || !groundRayCovers(grid)) return RayAnswer::notCovered;
            found = rayGround(grid, o, d, reach, hit);
            break;
        }
        default:
            return RayAnswer::notCovered;
    }
    if (!found) return RayAnswer::miss;
    hit.normal = pose.getBasis() * hit.normal;
    return RayAnswer::hit;
}

}  // namespace iron::physics_detail
