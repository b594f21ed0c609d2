// Checks of a scenery mesh: triangle indices in range, boxes with sizes.
#include "platform/physics/mesh_collider.h"

#include <cmath>

namespace iron {

std::string MeshCollider::problem() const {
    auto p = fieldProblem();
    return p ? p->message : std::string();
}

// Checks run in a fixed order and the first failure is returned, so a collider with several faults
// reports one at a time.
std::optional<PhysicsFieldProblem> MeshCollider::fieldProblem() const {
    auto at = [](const char* field, std::string message) {
        return std::optional<PhysicsFieldProblem>(PhysicsFieldProblem{field, std::move(message)});
    };
    if (triangles.empty() && boxCenters.empty())
        return at("triangles", "a mesh collider needs triangles or boxes");
    // Zero passes here, which lets a collider made only of boxes through.
    if (triangles.size() % 3 != 0)
        return at("triangles", "triangles must come in threes of vertex indices (there are " +
                                   std::to_string(triangles.size()) + ")");
    // With 4 vertices, index 3 passes and 4 is refused; with no vertices every index is refused.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size())
            return at("triangles", "triangle index " + std::to_string(triangles[i]) + " at " +
                                       std::to_string(i) + " is outside the " +
                                       std::to_string(vertices.size()) + " vertices");
    // Covers vertices that no triangle uses as well.
    for (const Vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return at("vertices", "every vertex must be finite");
    if (boxSizes.size() != boxCenters.size())
        return at("boxSizes", "each box needs a centre and a size (" +
                                  std::to_string(boxCenters.size()) + " centres, " +
                                  std::to_string(boxSizes.size()) + " sizes)");
    for (size_t i = 0; i < boxSizes.size(); ++i) {
        Vec3 s = boxSizes[i];
        // The comparison is negated so that a NaN size, for which `> 0` is false, is refused too.
        // Once all three are positive, infinities cannot cancel, so one test of the sum covers
        // every axis; finite sizes whose sum overflows are also refused.
        if (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x + s.y + s.z))
            return at("boxSizes",
                      "box " + std::to_string(i) + " must have a size above 0 on every axis");
    }
    return std::nullopt;
}

}  // namespace iron
