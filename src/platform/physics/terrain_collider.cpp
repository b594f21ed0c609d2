// The ground's height grid: checks, replacement and the surface height under a point.
#include "platform/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"

namespace iron {

// The new values are stored unchecked; a grid that fieldProblem refuses makes heightAt fall back
// to the object's height.
void TerrainCollider::setHeights(int32_t columnCount, int32_t rowCount, std::vector<float> samples,
                                 Vec3 gridSize) {
    columns = columnCount;
    rows = rowCount;
    heights = std::move(samples);
    size = gridSize;
    if (isInWorld()) refresh();
}

std::string TerrainCollider::problem() const {
    auto p = fieldProblem();
    return p ? p->message : std::string();
}

std::optional<PhysicsFieldProblem> TerrainCollider::fieldProblem() const {
    if (columns < 2 || rows < 2)
        return PhysicsFieldProblem{columns < 2 ? "columns" : "rows",
                                   "a height grid needs at least 2 columns and 2 rows (it has " +
                                       std::to_string(columns) + " x " + std::to_string(rows) +
                                       ")"};
    // Widened before multiplying, because 50000 x 50000 samples would overflow 32 bits. The check
    // above has already ruled out negative counts.
    if (heights.size() != size_t(columns) * size_t(rows))
        return PhysicsFieldProblem{
            "heights", "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                           " needs " + std::to_string(size_t(columns) * size_t(rows)) +
                           " heights (it has " + std::to_string(heights.size()) + ")"};
    // Written as "not above" so that NaN fails too. The vertical factor only has to be finite;
    // zero gives flat ground.
    if (!(size.x > 0) || !(size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.z) ||
        !std::isfinite(size.y))
        return PhysicsFieldProblem{"size", "the grid size must be above 0 along x and z"};
    for (float h : heights)
        if (!std::isfinite(h))
            return PhysicsFieldProblem{"heights", "every height must be a finite number"};
    return std::nullopt;
}

float TerrainCollider::heightAt(float x, float z) const {
    Vec3 origin = object().position();
    // This keeps the divisions and the indexing below valid, at the price of a pass over all the
    // samples on each call.
    if (!problem().empty()) return origin.y;
    float cellX = size.x / float(columns - 1);
    float cellZ = size.z / float(rows - 1);
    float fx = std::clamp((x - origin.x) / cellX, 0.0f, float(columns - 1));
    float fz = std::clamp((z - origin.z) / cellZ, 0.0f, float(rows - 1));
    // On the far edge the last cell is used with a fraction of 1: with 5 columns, fx = 4 gives i =
    // 3 and tx = 1, so i + 1 stays inside the grid.
    int i = std::min(int(fx), columns - 2);
    int j = std::min(int(fz), rows - 2);
    float tx = fx - float(i), tz = fz - float(j);
    auto h = [&](int a, int b) { return heights[size_t(b) * size_t(columns) + size_t(a)]; };
    // Each cell is cut into two triangles along the diagonal from (i+1, j) to (i, j+1), the
    // way the collision shape cuts it, so things placed here sit on what they collide with.
    float y;
    // Each half starts from its own right-angled corner. With corners 0, 4 (i+1), 8 (j+1) and 20
    // (both), the point (0.25, 0.5) gives 0 + 1 + 4 = 5, and (0.75, 0.5) gives 20 - 3 - 8 = 9.
    if (tx + tz <= 1)
        y = h(i, j) + tx * (h(i + 1, j) - h(i, j)) + tz * (h(i, j + 1) - h(i, j));
    else
        y = h(i + 1, j + 1) + (1 - tx) * (h(i, j + 1) - h(i + 1, j + 1)) +
            (1 - tz) * (h(i + 1, j) - h(i + 1, j + 1));
    return origin.y + y * size.y;
}

}  // namespace iron
