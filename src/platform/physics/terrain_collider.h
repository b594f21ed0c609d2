// TerrainCollider: the ground as a grid of heights.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace iron {

/// A height field whose grid starts at its object's position and spreads along +X and +Z:
/// `columns` samples across `size.x`, `rows` samples across `size.z`. `heights` holds
/// rows × columns samples, row by row (row r at z = r / (rows − 1) × size.z), each multiplied
/// by `size.y` and added to the object's height. The object's rotation and scale do not
/// apply: the ground lies level in the world's axes. `center` is not used.
class TerrainCollider : public Collider {
  public:
    int32_t columns = 0;
    int32_t rows = 0;
    Vec3 size = {100, 1, 100};
    std::vector<float> heights;

    ColliderKind kind() const override { return ColliderKind::Terrain; }

    /// Replaces the grid (and rebuilds the shape when in the world).
    void setHeights(int32_t columnCount, int32_t rowCount, std::vector<float> samples,
                    Vec3 gridSize);
    /// The height of the ground surface (the same triangles bodies collide with) under the
    /// world point (x, z); outside the grid the nearest edge counts. The object's height
    /// when the grid is not valid.
    float heightAt(float x, float z) const;
    /// Empty when the fields describe a usable grid, otherwise what is wrong with them.
    std::string problem() const;
    /// The same, with the field at fault.
    std::optional<PhysicsFieldProblem> fieldProblem() const;
};

}  // namespace iron
