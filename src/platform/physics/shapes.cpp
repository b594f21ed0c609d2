// Turning collider fields into Bullet shapes, with clear messages for unusable values.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_math.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

namespace {

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". The point
// stops the zero stripping, which keeps 100 from shrinking to "1".
std::string text(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Magnitudes are compared, so a mirrored axis counts by its size: (1, -3, 2) gives 3.
float largest(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Bullet keeps a margin inside box edges; a thin box gets a thinner one.
std::unique_ptr<btCollisionShape> makeBox(Vec3 halfExtents) {
    auto box = std::make_unique<btBoxShape>(toBt(halfExtents));
    // The margin is a fifth of the smallest half extent, capped at 0.04: a half extent of 0.1 gets
    // 0.02, and from 0.2 upwards the cap applies.
    float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    box->setMargin(std::min(btScalar(0.04), btScalar(smallest * 0.2f)));
    return box;
}

// Keeps `locals` and `shapes` in step: entry i of one belongs to entry i of the other, so both
// must grow together. `out` takes ownership of the shape.
void add(ShapeSet& out, std::unique_ptr<btCollisionShape> shape, Vec3 offset) {
    out.locals.push_back(btTransform(btQuaternion::getIdentity(), toBt(offset)));
    out.shapes.push_back(std::move(shape));
}

constexpr const char* kBoxSizeProblem = "box size must be above 0 on every axis";

std::string radiusProblem(const char* shape, float radius) {
    return std::string(shape) + " radius must be above 0 (it is " + text(radius) + ")";
}

// NaN and infinity are refused along with zero and negatives, so an overflowing product of size
// and scale fails here too.
bool positive(Vec3 v) {
    return finite(v) && v.x > 0 && v.y > 0 && v.z > 0;
}

bool positive(float v) {
    return std::isfinite(v) && v > 0;
}

// The shapes below test the sizes again after the object's scale: a scale of 0 flattens them.
bool box(const BoxCollider& c, Vec3 scale, ShapeSet& out, std::string& error) {
    // Sizes take the scale's magnitude, while the centre below keeps its sign: a mirrored object
    // moves the box to the other side without turning its size negative.
    Vec3 size = iron::scale(c.size, absolute(scale));
    if (!positive(size)) {
        error = kBoxSizeProblem;
        return false;
    }
    add(out, makeBox(size * 0.5f), iron::scale(c.center, scale));
    return true;
}

bool sphere(const SphereCollider& c, Vec3 scale, ShapeSet& out, std::string& error) {
    // A ball can't be stretched, so the largest axis of the scale decides: radius 0.5 under a
    // scale of (1, -3, 2) becomes 1.5.
    float r = c.radius * largest(scale);
    if (!positive(r)) {
        error = radiusProblem("sphere", c.radius);
        return false;
    }
    add(out, std::make_unique<btSphereShape>(r), iron::scale(c.center, scale));
    return true;
}

bool capsule(const CapsuleCollider& c, Vec3 scale, ShapeSet& out, std::string& error) {
    Vec3 s = absolute(scale);
    // The height follows the scale of the capsule's own axis, the radius the larger of the other
    // two. Upright with radius 0.5 and height 4 under a scale of (1, 2, 3), r is 1.5 and h is 8,
    // which leaves a cylinder of 5.
    float along = c.direction == 0 ? s.x : (c.direction == 1 ? s.y : s.z);
    float across = c.direction == 0 ? std::max(s.y, s.z)
                                    : (c.direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    float r = c.radius * across;
    float h = c.height * along;
    // The height only has to be finite: zero or a negative one ends up as a ball below.
    if (!positive(r) || !std::isfinite(h)) {
        error = radiusProblem("capsule", c.radius);
        return false;
    }
    // A capsule shorter than its two caps is a ball.
    float cylinder = std::max(0.0f, h - 2 * r);
    // Bullet's capsule height runs between the centres of the caps, hence the cylinder's length is
    // passed and not the full height.
    std::unique_ptr<btCollisionShape> shape;
    if (cylinder <= 0)
        shape = std::make_unique<btSphereShape>(r);
    else if (c.direction == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (c.direction == 1)
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    add(out, std::move(shape), iron::scale(c.center, scale));
    return true;
}

bool terrain(const TerrainCollider& c, ShapeSet& out) {
    // Bullet's height field keeps a pointer to the samples and makes no copy, so they're stored in
    // `out` before the shape is built and must stay unchanged in place for as long as the shape
    // lives.
    out.heights = c.heights;
    // Dereferencing both ends needs at least one sample; buildShapes has already refused grids
    // smaller than 2 x 2.
    auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
    float minH = *lo, maxH = *hi;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(c.columns, c.rows, out.heights.data(),
                                                             minH, maxH, 1, false);
    // A row of n samples spans n - 1 cells: 101 columns across 100 units are 1 unit apart.
    shape->setLocalScaling(
        btVector3(c.size.x / float(c.columns - 1), c.size.y, c.size.z / float(c.rows - 1)));
    shape->buildAccelerator();
    // Bullet centres the grid on its bounds; our grid starts at the object's position.
    Vec3 offset(c.size.x * 0.5f, (minH + maxH) * 0.5f * c.size.y, c.size.z * 0.5f);
    // With heights from 2 to 6 and a size of (100, 1, 100) the offset is (50, 4, 50), so the
    // lowest sample lies 2 above the object.
    add(out, std::move(shape), offset);
    out.ignoresRotation = true;
    out.fixedOnly = true;
    return true;
}

bool mesh(const MeshCollider& c, Vec3 scale, ShapeSet& out) {
    if (!c.triangles.empty()) {
        // The triangle shape refers to this mesh without owning it, so `out` holds both.
        out.mesh = std::make_unique<btTriangleMesh>();
        auto at = [&](int32_t i) {
            return toBt(iron::scale(c.vertices[size_t(i)] + c.center, scale));
        };
        // Three indices make a triangle; one or two left over at the end are ignored.
        for (size_t t = 0; t + 2 < c.triangles.size(); t += 3)
            out.mesh->addTriangle(at(c.triangles[t]), at(c.triangles[t + 1]),
                                  at(c.triangles[t + 2]));
        add(out, std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true), Vec3());
        out.fixedOnly = true;
    }
    // Boxes are added after the triangles, if there are any. A collider made of boxes alone never
    // sets `fixedOnly`, since boxes can move. `boxSizes` is read by the same index as
    // `boxCenters`.
    for (size_t i = 0; i < c.boxCenters.size(); ++i)
        add(out, makeBox(iron::scale(c.boxSizes[i], absolute(scale)) * 0.5f),
            iron::scale(c.boxCenters[i] + c.center, scale));
    return true;
}

}  // namespace

// False for an empty set as well. Only the shape is looked at, so a true answer doesn't mean its
// offset is zero.
bool ShapeSet::singleConvex() const {
    return shapes.size() == 1 && shapes[0]->isConvex();
}

bool buildShapes(const Collider& c, Vec3 scale, ShapeSet& out, std::string& error) {
    // The unscaled fields are checked before `out` is touched. The builders below lean on this:
    // terrain and mesh report no errors of their own, and capsule takes any direction other than 0
    // or 1 as Z.
    if (auto problem = physicsFieldProblem(c)) {
        error = problem->message;
        return false;
    }
    switch (c.kind()) {
        case ColliderKind::Box:
            return box(static_cast<const BoxCollider&>(c), scale, out, error);
        case ColliderKind::Sphere:
            return sphere(static_cast<const SphereCollider&>(c), scale, out, error);
        case ColliderKind::Capsule:
            return capsule(static_cast<const CapsuleCollider&>(c), scale, out, error);
        case ColliderKind::Terrain:
            return terrain(static_cast<const TerrainCollider&>(c), out);
        case ColliderKind::Mesh:
            return mesh(static_cast<const MeshCollider&>(c), scale, out);
    }
    error = "unknown collider kind";
    return false;
}

}  // namespace iron::physics_detail

namespace iron {

using physics_detail::kBoxSizeProblem;
using physics_detail::positive;
using physics_detail::radiusProblem;

std::optional<PhysicsFieldProblem> physicsFieldProblem(const Component& component) {
    auto at = [](const char* field, std::string message) {
        return std::optional<PhysicsFieldProblem>(PhysicsFieldProblem{field, std::move(message)});
    };
    if (const auto* body = dynamic_cast<const Body*>(&component)) {
        // A kinematic body passes with any mass, even zero or NaN.
        if (body->isKinematic || positive(body->mass)) return std::nullopt;
        return at("mass", "mass must be above 0 (it is " + physics_detail::text(body->mass) +
                              "); the physics uses 1");
    }
    const auto* collider = dynamic_cast<const Collider*>(&component);
    if (!collider) return std::nullopt;
    // Checked ahead of the kind, so it holds for every collider, including terrain, whose shape
    // doesn't use the centre.
    if (!physics_detail::finite(collider->center))
        return at("center", "center must be a finite point");
    switch (collider->kind()) {
        case ColliderKind::Box:
            if (!positive(static_cast<const BoxCollider*>(collider)->size))
                return at("size", kBoxSizeProblem);
            return std::nullopt;
        case ColliderKind::Sphere:
            if (float r = static_cast<const SphereCollider*>(collider)->radius; !positive(r))
                return at("radius", radiusProblem("sphere", r));
            return std::nullopt;
        case ColliderKind::Capsule: {
            const auto& c = *static_cast<const CapsuleCollider*>(collider);
            if (c.direction < 0 || c.direction > 2)
                return at("direction", "capsule direction must be 0 (X), 1 (Y) or 2 (Z), not " +
                                           std::to_string(c.direction));
            if (!positive(c.radius)) return at("radius", radiusProblem("capsule", c.radius));
            if (!std::isfinite(c.height)) return at("height", "capsule height must be finite");
            return std::nullopt;
        }
        case ColliderKind::Terrain:
            return static_cast<const TerrainCollider*>(collider)->fieldProblem();
        case ColliderKind::Mesh:
            return static_cast<const MeshCollider*>(collider)->fieldProblem();
    }
    return std::nullopt;
}

}  // namespace iron
