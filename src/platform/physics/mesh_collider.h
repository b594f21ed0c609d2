// MeshCollider: fixed scenery shapes, as triangles or as a list of boxes (buildings).
#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace iron {

/// Scenery made of triangles (`vertices` and `triangles`, three vertex indices per
/// triangle) and/or boxes (`boxCenters` with `boxSizes`, full edge lengths), all in the
/// object's axes and scaled by it. Triangles only suit colliders that never move: a mesh
/// collider with triangles under a body is refused. Box lists may move with a body.
class MeshCollider : public Collider {
  public:
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vec3> boxCenters;
    std::vector<Vec3> boxSizes;

    ColliderKind kind() const override { return ColliderKind::Mesh; }

    /// Empty when the fields describe usable shapes, otherwise what is wrong with them.
    std::string problem() const;
    /// The same, with the field at fault.
    std::optional<PhysicsFieldProblem> fieldProblem() const;
};

}  // namespace iron
