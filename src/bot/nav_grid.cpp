// NavGrid: mapping with rays from above, and A* over the cells.
#include "bot/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/engine/scene.h"
#include "platform/physics/physics.h"

namespace iron {

namespace {

bool isGround(const RayHit& hit) {
    if (hit.body) return true;  // tanks, mechs and shells move; they are not the map
    const SceneObject* o = hit.collider ? &hit.collider->object() : hit.object;
    return o && o->name() == "Terrain";
}

}  // namespace

void NavGrid::build(Scene& scene, float halfExtent, float cell, int clearance) {
    cell_ = cell;
    size_ = std::max(1, int(std::ceil(2 * halfExtent / cell)));
    origin_ = -halfExtent;
    std::vector<uint8_t> solid(size_t(size_) * size_t(size_), 0);
    for (int z = 0; z < size_; ++z)
        for (int x = 0; x < size_; ++x) {
            const Vec3 c = centre(x, z);
            RayHit hit;
            if (physics::rayCast(scene, c + Vec3{0, 60, 0}, Vec3::down(), 120, hit) &&
                !isGround(hit) && hit.point.y > 0.4f)
                solid[size_t(index(x, z))] = 1;
        }
    blocked_.assign(solid.size(), 0);
    for (int z = 0; z < size_; ++z)
        for (int x = 0; x < size_; ++x) {
            if (!solid[size_t(index(x, z))]) continue;
            for (int dz = -clearance; dz <= clearance; ++dz)
                for (int dx = -clearance; dx <= clearance; ++dx) {
                    int nx = x + dx, nz = z + dz;
                    if (nx >= 0 && nz >= 0 && nx < size_ && nz < size_)
                        blocked_[size_t(index(nx, nz))] = 1;
                }
        }
}

int NavGrid::cellOf(float v) const {
    return std::clamp(int(std::floor((v - origin_) / cell_)), 0, size_ - 1);
}

Vec3 NavGrid::centre(int x, int z) const {
    return {origin_ + (float(x) + 0.5f) * cell_, 0, origin_ + (float(z) + 0.5f) * cell_};
}

bool NavGrid::blockedAt(Vec3 p) const {
    return built() && blocked_[size_t(index(cellOf(p.x), cellOf(p.z)))] != 0;
}

int NavGrid::nearestFree(int x, int z) const {
    for (int r = 0; r < size_; ++r)
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
                int nx = x + dx, nz = z + dz;
                if (nx >= 0 && nz >= 0 && nx < size_ && nz < size_ &&
                    !blocked_[size_t(index(nx, nz))])
                    return index(nx, nz);
            }
    return -1;
}

std::vector<Vec3> NavGrid::path(Vec3 from, Vec3 to) const {
    if (!built()) return {};
    const int start = nearestFree(cellOf(from.x), cellOf(from.z));
    const int goal = nearestFree(cellOf(to.x), cellOf(to.z));
    if (start < 0 || goal < 0) return {};
    const size_t n = blocked_.size();
    std::vector<float> cost(n, 1e30f);
    std::vector<int> came(n, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto heuristic = [&](int i) {
        const float dx = float(std::abs(i % size_ - goal % size_)),
                    dz = float(std::abs(i / size_ - goal / size_));
        return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
    };
    cost[size_t(start)] = 0;
    open.push({heuristic(start), start});
    while (!open.empty()) {
        const auto [f, i] = open.top();
        open.pop();
        if (i == goal) break;
        if (f - heuristic(i) > cost[size_t(i)] + 1e-3f) continue;  // a stale entry
        const int x = i % size_, z = i / size_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                const int nx = x + dx, nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= size_ || nz >= size_) continue;
                const int j = index(nx, nz);
                if (blocked_[size_t(j)]) continue;
                // No cutting corners between two blocked cells.
                if (dx && dz &&
                    (blocked_[size_t(index(x + dx, z))] || blocked_[size_t(index(x, z + dz))]))
                    continue;
                const float c = cost[size_t(i)] + (dx && dz ? 1.41421356f : 1.0f);
                if (c < cost[size_t(j)]) {
                    cost[size_t(j)] = c;
                    came[size_t(j)] = i;
                    open.push({c + heuristic(j), j});
                }
            }
    }
    if (came[size_t(goal)] < 0 && goal != start) return {};
    std::vector<Vec3> way;
    for (int i = goal; i != start && i >= 0; i = came[size_t(i)])
        way.push_back(centre(i % size_, i / size_));
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace iron
