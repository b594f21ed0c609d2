// Ground contact: spheres, capsules and boxes against the height grid without a test per triangle.
#include "platform/physics/ground_contact.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/grid_heights.h"

namespace iron::physics_detail {

namespace {

// What the lookups need of a grid, read once per pair of shapes.
struct Grid : GridHeights {
    btVector3 origin{0, 0, 0};  // vertex (0, 0) in the shape's frame
    btScalar cellX = 0, cellZ = 0;
    bool flip = false, diamond = false;  // how the cells are cut (see `rising`)
    bool anyRising = false;              // some cells are cut along the other diagonal
    bool usable = false;
    btScalar top = 0;  // no part of the ground is higher than this
    // Room left for rounding when a sample is proved out of reach (see `Clearance`): far more
    // than a float's error at the grid's size.
    btScalar slack = 0;
    btScalar tilt = 0;  // 1 / cellX² + 1 / cellZ²: a height step's effect on a normal

    Grid() = default;

    explicit Grid(const btHeightfieldTerrainShape& s) : GridHeights(s) {
        cellX = scale.x();
        cellZ = scale.z();
        flip = s.*GridFields::flip;
        diamond = s.*GridFields::diamond;
        anyRising = flip || diamond;
        usable = lastX >= 1 && lastZ >= 1 && cellX > 0 && cellZ > 0 && readable(s);
        if (!usable) return;
        origin = vertex(0, 0);
        btVector3 lo, hi;
        s.getAabb(btTransform::getIdentity(), lo, hi);
        top = hi.y();
        btScalar size = std::fabs(origin.x()) + std::fabs(origin.z()) + btScalar(lastX) * cellX +
                        btScalar(lastZ) * cellZ + 2 * std::fabs(top);
        slack = btScalar(1e-3) + btScalar(1e-5) * size;
        tilt = 1 / (cellX * cellX) + 1 / (cellZ * cellZ);
    }

    // Grids this test reads: upright ones, cut straight, flipped or in a diamond pattern.
    static bool readable(const btHeightfieldTerrainShape& s) {
        return s.getUpAxis() == 1 && !(s.*GridFields::zigzag);
    }

    // Whether cell (i, j) is cut from (i, j) to (i + 1, j + 1) rather than from (i + 1, j)
    // to (i, j + 1): the same choice Bullet makes when it lists the grid's triangles. Grids cut
    // in zigzag rows are left to Bullet's own test (see `readable`).
    bool rising(int i, int j) const { return flip || (diamond && ((i + j) & 1)); }
};

GroundPoint lookUp(const Grid& g, btScalar x, btScalar z) {
    GroundPoint out;
    btScalar gx = (x - g.origin.x()) / g.cellX;
    btScalar gz = (z - g.origin.z()) / g.cellZ;
    btScalar cx = std::clamp(gx, btScalar(0), btScalar(g.lastX));
    btScalar cz = std::clamp(gz, btScalar(0), btScalar(g.lastZ));
    out.inside = cx == gx && cz == gz;
    int i = std::min(int(cx), g.lastX - 1);
    int j = std::min(int(cz), g.lastZ - 1);
    btScalar u = cx - btScalar(i), v = cz - btScalar(j);
    btVector3 t[3];
    if (g.rising(i, j)) {
        t[0] = g.vertex(i, j);
        t[1] = g.vertex(i + 1, j + 1);
        t[2] = u >= v ? g.vertex(i + 1, j) : g.vertex(i, j + 1);
    } else {
        t[0] = g.vertex(i + 1, j);
        t[1] = g.vertex(i, j + 1);
        t[2] = u + v <= 1 ? g.vertex(i, j) : g.vertex(i + 1, j + 1);
    }
    btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
    if (n.y() < 0) n = -n;
    n.normalize();
    out.normal = n;
    btScalar sx = g.origin.x() + cx * g.cellX;
    btScalar sz = g.origin.z() + cz * g.cellZ;
    btScalar sy = t[0].y() - (n.x() * (sx - t[0].x()) + n.z() * (sz - t[0].z())) / n.y();
    out.surface = btVector3(sx, sy, sz);
    return out;
}

// A ball's worth of contact: where one sample of the shape meets the ground, in the grid's frame.
struct Touch {
    btVector3 normal;  // of the ground, pointing at the shape
    btVector3 point;   // on the ground
    btScalar depth;    // negative while the shape is in the ground
};

// The ground as seen by a ball of radius r at c, when it is within `reach` of it.
bool touch(const Grid& g, const btVector3& c, btScalar r, btScalar reach, Touch& out) {
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(c.z())) return false;
    if (c.y() - r > g.top + reach) return false;
    GroundPoint p = lookUp(g, c.x(), c.z());
    btScalar distance;
    if (p.inside) {
        out.normal = p.normal;
        distance = p.normal.dot(c - p.surface);
    } else {
        // Beyond the edge the ball can only touch the edge itself.
        btVector3 away = c - p.surface;
        distance = away.length();
        if (distance < SIMD_EPSILON) return false;
        out.normal = away / distance;
    }
    out.depth = distance - r;
    if (out.depth > reach) return false;
    out.point = c - out.normal * distance;
    return true;
}

// How high a shape's samples must be to be out of the ground's reach, from the vertices around
// the shape's footprint. Every triangle a sample there is looked up on has its corners among
// them, so it is no higher than `highest` and no steeper than their spread of heights allows;
// the distance to its plane from a centre above `clear` is then more than the sample's radius
// and the reach (`slack` more, so rounding cannot tip it). Such samples are left out, as the
// full test would leave them out.
struct Clearance {
    btScalar highest = SIMD_INFINITY;  // no vertex around the footprint is higher
    btScalar clear = SIMD_INFINITY;    // no sample centred higher can touch
};

constexpr int kMostAround = 64;

Clearance clearance(const Grid& g, const btVector3& lo, const btVector3& hi, btScalar need) {
    Clearance out;
    btScalar box[4] = {lo.x() - need, lo.z() - need, hi.x() + need, hi.z() + need};
    for (btScalar v : box)
        if (!std::isfinite(v)) return out;
    // A sample is looked up in the cell its centre falls in, by the same sums as here; a
    // thousandth of a cell more on each side keeps one rounded just past the box, and at least
    // the edge's cells are read for a sample beyond the grid.
    constexpr btScalar kPast = btScalar(1e-3);
    auto low = [](btScalar v, int last) {
        return int(std::clamp(std::floor(v - kPast), btScalar(0), btScalar(last - 1)));
    };
    auto high = [](btScalar v, int last) {
        return int(std::clamp(std::floor(v + kPast) + 1, btScalar(1), btScalar(last)));
    };
    int i0 = low((box[0] - g.origin.x()) / g.cellX, g.lastX);
    int j0 = low((box[1] - g.origin.z()) / g.cellZ, g.lastZ);
    int i1 = high((box[2] - g.origin.x()) / g.cellX, g.lastX);
    int j1 = high((box[3] - g.origin.z()) / g.cellZ, g.lastZ);
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMostAround) return out;
    btScalar highest = -SIMD_INFINITY, lowest = SIMD_INFINITY;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            btScalar y = g.height(i, j);
            highest = std::max(highest, y);
            lowest = std::min(lowest, y);
        }
    // A triangle's legs run along x and z, each rising at most `spread` over its cell: its
    // normal's upward part is at least 1 / steep.
    btScalar spread = highest - lowest;
    btScalar steep = std::sqrt(1 + spread * spread * g.tilt);
    if (!std::isfinite(steep)) return out;
    out.highest = highest;
    out.clear = highest + (need + g.slack) * steep;
    return out;
}

// Points along a segment where the ground under it may bend: its ends, and where it crosses
// the lines and diagonals between the grid's triangles. Between two of them both the segment
// and the ground beneath are straight, so the segment comes closest at one of them.
constexpr int kMostAlong = 16;

int bends(const Grid& g, const btVector3& a, const btVector3& b, btScalar (&at)[kMostAlong]) {
    btScalar ax = (a.x() - g.origin.x()) / g.cellX, az = (a.z() - g.origin.z()) / g.cellZ;
    btScalar bx = (b.x() - g.origin.x()) / g.cellX, bz = (b.z() - g.origin.z()) / g.cellZ;
    int n = 0;
    at[n++] = 0;
    bool full = false;
    auto crossings = [&](btScalar from, btScalar to, int lo, int hi) {
        btScalar d = to - from;
        if (std::fabs(d) < btScalar(1e-6)) return;
        btScalar first = std::max(btScalar(lo), std::ceil(std::min(from, to)));
        btScalar last = std::min(btScalar(hi), std::floor(std::max(from, to)));
        // Walked so that the points come out in order along the segment.
        btScalar step = d > 0 ? 1 : -1;
        if (d < 0) std::swap(first, last);
        for (btScalar k = first; (k - last) * step <= 0; k += step) {
            btScalar s = (k - from) / d;
            if (s <= 0 || s >= 1) continue;
            if (n == kMostAlong - 1) {
                full = true;
                return;
            }
            at[n++] = s;
        }
    };
    crossings(ax, bx, 0, g.lastX);
    crossings(az, bz, 0, g.lastZ);
    crossings(ax + az, bx + bz, 0, g.lastX + g.lastZ);
    if (g.anyRising) crossings(ax - az, bx - bz, -g.lastZ, g.lastX);
    if (full) {
        // A segment over many cells: evenly spaced points instead.
        n = kMostAlong;
        for (int i = 0; i < n; ++i) at[i] = btScalar(i) / btScalar(n - 1);
        return n;
    }
    // Up to four runs each in order, and few points: sorted by insertion.
    for (int i = 2; i < n; ++i) {
        btScalar s = at[i];
        int j = i;
        for (; at[j - 1] > s; --j) at[j] = at[j - 1];
        at[j] = s;
    }
    at[n++] = 1;
    return n;
}

// Reports one contact to Bullet, turned from the grid's frame into the world's.
void report(const btTransform& grid, const Touch& t, btManifoldResult& result) {
    result.addContactPoint(grid.getBasis() * t.normal, grid * t.point, t.depth);
}

// Touches along the segment from a to b (both in the grid's frame) of the given radius.
// `withEnds` false leaves out its two ends, when they are tested on their own.
void alongSegment(const Grid& g, const btTransform& grid, const btVector3& a, const btVector3& b,
                  btScalar r, btScalar reach, const Clearance& near, bool withEnds,
                  btManifoldResult& result) {
    btScalar lowest = std::min(a.y(), b.y());
    if (lowest - r > g.top + reach || lowest > near.clear) return;
    btScalar at[kMostAlong];
    int n = bends(g, a, b, at);
    Touch t;
    for (int i = withEnds ? 0 : 1; i < (withEnds ? n : n - 1); ++i) {
        btVector3 c = a.lerp(b, at[i]);
        if (c.y() <= near.clear && touch(g, c, r, reach, t)) report(grid, t, result);
    }
}

// The grid's vertices that poke into a box between its edges (a peak under its floor): each
// pushes on the nearest face. `h` is the smaller box, `r` its margin.
constexpr int kMostPeaks = 64;

void peaksUnder(const Grid& g, const btTransform& grid, const btTransform& pose, const btVector3& h,
                btScalar r, const btVector3& lo, const btVector3& hi, btScalar reach,
                const Clearance& near, btManifoldResult& result) {
    btScalar grow = r + reach;
    if (lo.y() - grow > g.top || lo.y() - grow > near.highest) return;
    auto first = [](btScalar v, int last) {
        return int(std::clamp(std::ceil(v), btScalar(0), btScalar(last + 1)));
    };
    auto final = [](btScalar v, int last) {
        return int(std::clamp(std::floor(v), btScalar(-1), btScalar(last)));
    };
    int i0 = first((lo.x() - grow - g.origin.x()) / g.cellX, g.lastX);
    int i1 = final((hi.x() + grow - g.origin.x()) / g.cellX, g.lastX);
    int j0 = first((lo.z() - grow - g.origin.z()) / g.cellZ, g.lastZ);
    int j1 = final((hi.z() + grow - g.origin.z()) / g.cellZ, g.lastZ);
    if (i1 < i0 || j1 < j0 || (i1 - i0 + 1) * (j1 - j0 + 1) > kMostPeaks) return;
    btTransform toBox = pose.inverse();
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            btVector3 v = g.vertex(i, j);
            if (v.y() < lo.y() - grow) continue;
            btVector3 p = toBox * v;
            btVector3 inner(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                            std::clamp(p.z(), -h.z(), h.z()));
            btVector3 out = p - inner;  // from the smaller box toward the vertex
            btScalar gap = out.length();
            btVector3 face;
            btScalar distance;
            if (gap > SIMD_EPSILON) {
                face = out / gap;
                distance = gap - r;
            } else {
                // Inside the smaller box: out through the nearest face.
                int axis = 0;
                btScalar least = h[0] - std::fabs(p[0]);
                for (int k = 1; k < 3; ++k)
                    if (h[k] - std::fabs(p[k]) < least) {
                        least = h[k] - std::fabs(p[k]);
                        axis = k;
                    }
                face = btVector3(0, 0, 0);
                face[axis] = p[axis] < 0 ? -1 : 1;
                distance = -least - r;
            }
            if (distance > reach) continue;
            // Only a vertex under the box's floor is a peak; one beside it is found by the
            // edges and corners.
            btVector3 faceInGrid = pose.getBasis() * face;
            if (faceInGrid.y() > -0.5f) continue;
            Touch t{-faceInGrid, v, distance};
            report(grid, t, result);
        }
}

// The contacts of one convex shape, placed at `pose` in the grid's frame. `resting`: it touched
// the ground a moment ago; a capsule then (a track) has few samples to prove out of reach and
// does not read the vertices around it, while a box's upper face still gains by it.
void contacts(const Grid& g, const btTransform& grid, const btCollisionShape& shape,
              const btTransform& pose, btScalar reach, bool resting, btManifoldResult& result) {
    Touch t;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            auto& sphere = static_cast<const btSphereShape&>(shape);
            if (touch(g, pose.getOrigin(), sphere.getRadius(), reach, t)) report(grid, t, result);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 half =
                pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            btVector3 a = pose.getOrigin() - half, b = pose.getOrigin() + half;
            btScalar r = capsule.getRadius();
            Clearance near;
            if (!resting) {
                btVector3 lo = a, hi = a;
                lo.setMin(b);
                hi.setMax(b);
                near = clearance(g, lo, hi, r + reach);
            }
            alongSegment(g, grid, a, b, r, reach, near, true, result);
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet's box is a smaller box grown by its margin, so its edges and corners are
            // rounded: sample the smaller box with balls of the margin.
            auto& box = static_cast<const btBoxShape&>(shape);
            btVector3 h = box.getHalfExtentsWithoutMargin();
            btScalar r = box.getMargin();
            btVector3 corner[8];
            for (int c = 0; c < 8; ++c)
                corner[c] = pose * btVector3(c & 1 ? h.x() : -h.x(), c & 2 ? h.y() : -h.y(),
                                             c & 4 ? h.z() : -h.z());
            btVector3 lo = corner[0], hi = corner[0];
            for (const btVector3& c : corner) {
                lo.setMin(c);
                hi.setMax(c);
            }
            if (lo.y() - r > g.top + reach) break;
            // A box riding clear of the ground (a tank's hull over its tracks) ends here.
            Clearance near = clearance(g, lo, hi, r + reach);
            if (lo.y() > near.clear) break;
            for (const btVector3& c : corner)
                if (c.y() <= near.clear && touch(g, c, r, reach, t)) report(grid, t, result);
            // The twelve edges join corners that differ along one axis.
            for (int c = 0; c < 8; ++c)
                for (int axis : {1, 2, 4})
                    if (!(c & axis))
                        alongSegment(g, grid, corner[c], corner[c | axis], r, reach, near, false,
                                     result);
            peaksUnder(g, grid, pose, h, r, lo, hi, reach, near, result);
            break;
        }
        default:
            break;
    }
}

class GroundContact : public btActivatingCollisionAlgorithm {
  public:
    GroundContact(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                  const btCollisionObjectWrapper* shapeWrap,
                  const btCollisionObjectWrapper* gridWrap, bool swapped)
        : btActivatingCollisionAlgorithm(ci, swapped ? gridWrap : shapeWrap,
                                         swapped ? shapeWrap : gridWrap),
          manifold_(shared),
          grid_(*static_cast<const btHeightfieldTerrainShape*>(gridWrap->getCollisionShape())),
          swapped_(swapped) {
        if (!manifold_ && m_dispatcher->needsCollision(shapeWrap->getCollisionObject(),
                                                       gridWrap->getCollisionObject())) {
            manifold_ = m_dispatcher->getNewManifold(shapeWrap->getCollisionObject(),
                                                     gridWrap->getCollisionObject());
            ownManifold_ = true;
        }
    }

    ~GroundContact() override {
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0Wrap,
                          const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                          btManifoldResult* resultOut) override {
        if (!manifold_) return;
        const btCollisionObjectWrapper* shapeWrap = swapped_ ? body1Wrap : body0Wrap;
        const btCollisionObjectWrapper* gridWrap = swapped_ ? body0Wrap : body1Wrap;
        resultOut->setPersistentManifold(manifold_);
        auto* shape = static_cast<const btHeightfieldTerrainShape*>(gridWrap->getCollisionShape());
        if (shape != grid_.shape) grid_ = Grid(*shape);
        const Grid& g = grid_;
        if (g.usable) {
            const btTransform& grid = gridWrap->getWorldTransform();
            btScalar reach = std::max(manifold_->getContactBreakingThreshold(),
                                      resultOut->m_closestPointDistanceThreshold);
            contacts(g, grid, *shapeWrap->getCollisionShape(),
                     grid.inverseTimes(shapeWrap->getWorldTransform()), reach,
                     manifold_->getNumContacts() > 0, *resultOut);
        }
        if (ownManifold_ && manifold_->getNumContacts()) resultOut->refreshContactPoints();
    }

    // Fast bodies are swept against the ground by the world itself, not through this test.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

  private:
    btPersistentManifold* manifold_ = nullptr;
    // A pair's grid keeps its shape while the pair lasts: the world takes a collider out and
    // puts it in again whenever its shapes are rebuilt.
    Grid grid_;
    bool ownManifold_ = false;
    bool swapped_ = false;
};

// It lives in the dispatcher's pool of collision tests, which Bullet's default configuration
// sizes for the largest of its own; one larger would be taken from the heap instead.
static_assert(sizeof(GroundContact) <=
              std::max({sizeof(btConvexConvexAlgorithm), sizeof(btConvexConcaveCollisionAlgorithm),
                        sizeof(btCompoundCollisionAlgorithm),
                        sizeof(btCompoundCompoundCollisionAlgorithm)}));

// Makes the ground contact for a pair, or Bullet's own test for a grid it does not read.
struct GroundContactMaker : btCollisionAlgorithmCreateFunc {
    explicit GroundContactMaker(bool swapped) { m_swapped = swapped; }

    btCollisionAlgorithm* CreateCollisionAlgorithm(
        btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
        const btCollisionObjectWrapper* body1Wrap) override {
        const btCollisionObjectWrapper* shapeWrap = m_swapped ? body1Wrap : body0Wrap;
        const btCollisionObjectWrapper* gridWrap = m_swapped ? body0Wrap : body1Wrap;
        auto* grid = static_cast<const btHeightfieldTerrainShape*>(gridWrap->getCollisionShape());
        if (!Grid::readable(*grid)) {
            if (m_swapped) return swappedBullet.CreateCollisionAlgorithm(ci, body0Wrap, body1Wrap);
            return straightBullet.CreateCollisionAlgorithm(ci, body0Wrap, body1Wrap);
        }
        void* room = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(GroundContact));
        return new (room) GroundContact(ci.m_manifold, ci, shapeWrap, gridWrap, m_swapped);
    }

    btConvexConcaveCollisionAlgorithm::CreateFunc straightBullet;
    btConvexConcaveCollisionAlgorithm::SwappedCreateFunc swappedBullet;
};

}  // namespace

GroundPoint groundUnder(const btHeightfieldTerrainShape& grid, btScalar x, btScalar z) {
    Grid g(grid);
    if (!g.usable || !std::isfinite(x) || !std::isfinite(z)) return GroundPoint{};
    return lookUp(g, x, z);
}

btVector3 gridVertex(const btHeightfieldTerrainShape& grid, int x, int z) {
    return Grid(grid).vertex(x, z);
}

void useGroundContact(btCollisionDispatcher& dispatcher) {
    static GroundContactMaker shapeFirst(false);
    static GroundContactMaker gridFirst(true);
    for (int type : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(type, TERRAIN_SHAPE_PROXYTYPE, &shapeFirst);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, type, &gridFirst);
    }
}

}  // namespace iron::physics_detail
