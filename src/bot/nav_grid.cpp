// NavGrid: mapping with rays from above under the scenery, and A* over the cells.
#include "bot/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/scene.h"
#include "platform/physics/physics.h"

namespace iron {

namespace {

// Lower than this, a vehicle drives over it.
constexpr float kLowestObstacle = 0.4f;

bool isGround(const Collider& c) {
    return c.object().name() == "Terrain";
}

bool same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

bool NavGrid::before(const Piece& a, const Piece& b) {
    if (a.collider != b.collider) return std::less<>()(a.collider, b.collider);
    return a.part < b.part;
}

void NavGrid::listScenery(Scene& scene, std::vector<Piece>& out) const {
    out.clear();
    const Collider* last = nullptr;
    int part = 0;
    auto list = [&](const Collider& c, Vec3 low, Vec3 high) {
        part = &c == last ? part + 1 : 0;
        last = &c;
        // The ground is never in the way, nor is what is too low to be.
        if (high.y > kLowestObstacle && !isGround(c)) out.push_back({&c, part, low, high});
    };
    // By reference, so the walk's function needs no storage of its own.
    if (PhysicsWorld* world = scene.findService<PhysicsWorld>())
        world->forEachScenery(std::ref(list));
    std::sort(out.begin(), out.end(), before);
}

void NavGrid::markUnder(const Piece& p, std::vector<uint8_t>& mark) const {
    // The cells whose centre lies within the piece's bounds seen from above: only their rays
    // can meet it.
    const int x0 = std::max(0, int(std::ceil((p.low.x - origin_) / cell_ - 0.5f)));
    const int x1 = std::min(size_ - 1, int(std::floor((p.high.x - origin_) / cell_ - 0.5f)));
    const int z0 = std::max(0, int(std::ceil((p.low.z - origin_) / cell_ - 0.5f)));
    const int z1 = std::min(size_ - 1, int(std::floor((p.high.z - origin_) / cell_ - 0.5f)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) mark[size_t(index(x, z))] = 1;
}

bool NavGrid::castAt(Scene& scene, int i) const {
    const RayOptions sceneryOnly{.hitTriggers = false, .ignore = nullptr, .hitBodies = false};
    RayHit hit;
    return physics::rayCast(scene, centre(i % size_, i / size_) + Vec3{0, 60, 0}, Vec3::down(), 120,
                            hit, sceneryOnly) &&
           hit.collider && !isGround(*hit.collider) && hit.point.y > kLowestObstacle;
}

void NavGrid::prepare(Scene& scene, int rays, float halfExtent, float cell, int) {
    if (built()) return;
    const int size = std::max(1, int(std::ceil(2 * halfExtent / cell)));
    PhysicsWorld* world = scene.findService<PhysicsWorld>();
    const uint64_t version = world ? world->sceneryVersion() : 0;
    Ahead& a = ahead_;
    if (a.size != size || a.cell != cell || a.origin != -halfExtent || a.version != version) {
        a.size = size;
        a.cell = cell;
        a.origin = -halfExtent;
        a.version = version;
        a.recast.assign(size_t(size) * size_t(size), 0);
        a.solid.assign(a.recast.size(), 0);
        a.next = 0;
        // The cell geometry of the map to come, for listing and marking.
        size_ = size;
        cell_ = cell;
        origin_ = -halfExtent;
        listScenery(scene, listed_);
        makeRoom();
        for (const Piece& p : listed_) markUnder(p, a.recast);
    }
    size_ = size;
    cell_ = cell;
    origin_ = -halfExtent;
    for (; a.next < a.recast.size() && rays > 0; ++a.next) {
        if (!a.recast[a.next]) continue;
        a.solid[a.next] = castAt(scene, int(a.next));
        --rays;
    }
    size_ = 0;  // still not built: only `build` makes the map
}

void NavGrid::build(Scene& scene, float halfExtent, float cell, int clearance) {
    const int size = std::max(1, int(std::ceil(2 * halfExtent / cell)));
    PhysicsWorld* world = scene.findService<PhysicsWorld>();
    const uint64_t version = world ? world->sceneryVersion() : 0;
    const bool fresh = size != size_ || cell != cell_ || -halfExtent != origin_;
    if (!fresh && clearance == clearance_ && version == sceneryVersion_) return;
    cell_ = cell;
    size_ = size;
    origin_ = -halfExtent;
    clearance_ = clearance;
    sceneryVersion_ = version;

    std::vector<Piece>& now = listed_;
    listScenery(scene, now);
    if (fresh) makeRoom();
    std::vector<uint8_t>& recast = recast_;
    recast.assign(size_t(size_) * size_t(size_), 0);
    size_t first = 0;  // the cells before it were cast ahead
    if (fresh) {
        solid_.assign(recast.size(), 0);
        for (const Piece& p : now) markUnder(p, recast);
        const Ahead& a = ahead_;
        if (a.size == size_ && a.cell == cell_ && a.origin == origin_ && a.version == version) {
            solid_ = a.solid;
            first = a.next;
        }
        ahead_ = Ahead{};
    } else {
        // Only under what joined, left or moved since the last look.
        size_t i = 0, j = 0;
        while (i < pieces_.size() || j < now.size()) {
            if (j == now.size() || (i < pieces_.size() && before(pieces_[i], now[j]))) {
                markUnder(pieces_[i++], recast);
            } else if (i == pieces_.size() || before(now[j], pieces_[i])) {
                markUnder(now[j++], recast);
            } else {
                if (!same(pieces_[i].low, now[j].low) || !same(pieces_[i].high, now[j].high)) {
                    markUnder(pieces_[i], recast);
                    markUnder(now[j], recast);
                }
                ++i;
                ++j;
            }
        }
    }
    std::swap(pieces_, now);
    for (size_t i = first; i < recast.size(); ++i)
        if (recast[i]) solid_[i] = castAt(scene, int(i));
    widen();
}

void NavGrid::makeRoom() {
    // Room for the scenery to grow to twice what it is now (wrecks, fallen pieces), and for a
    // search that looks at every cell, some of them more than once.
    const size_t pieces = listed_.size() * 2 + 256;
    const size_t cells = size_t(size_) * size_t(size_);
    listed_.reserve(pieces);
    pieces_.reserve(pieces);
    recast_.reserve(cells);
    solid_.reserve(cells);
    blocked_.reserve(cells);
    cost_.reserve(cells);
    came_.reserve(cells);
    seen_.reserve(cells);
    open_.reserve(cells * 2);
}

void NavGrid::widen() {
    blocked_.assign(solid_.size(), 0);
    for (int z = 0; z < size_; ++z)
        for (int x = 0; x < size_; ++x) {
            if (!solid_[size_t(index(x, z))]) continue;
            for (int dz = -clearance_; dz <= clearance_; ++dz)
                for (int dx = -clearance_; dx <= clearance_; ++dx) {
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
    std::vector<Vec3> way;
    path(from, to, way);
    return way;
}

void NavGrid::path(Vec3 from, Vec3 to, std::vector<Vec3>& way) const {
    way.clear();
    if (!built()) return;
    const int start = nearestFree(cellOf(from.x), cellOf(from.z));
    const int goal = nearestFree(cellOf(to.x), cellOf(to.z));
    if (start < 0 || goal < 0) return;
    const size_t n = blocked_.size();
    // A cell's cost and where it was reached from count only when it carries this search's
    // number; the others have not been reached yet. So a search never clears the whole map.
    if (seen_.size() != n || search_ == UINT32_MAX) {
        seen_.assign(n, 0);
        search_ = 0;
    }
    ++search_;
    cost_.resize(n);
    came_.resize(n);
    auto costOf = [&](int i) { return seen_[size_t(i)] == search_ ? cost_[size_t(i)] : 1e30f; };
    // A binary heap with the smallest estimate on top, in storage kept from search to search.
    open_.clear();
    auto push = [&](float f, int i) {
        open_.emplace_back(f, i);
        std::push_heap(open_.begin(), open_.end(), std::greater<>());
    };
    const int goalX = goal % size_, goalZ = goal / size_;
    auto heuristic = [&](int x, int z) {
        const float dx = float(std::abs(x - goalX)), dz = float(std::abs(z - goalZ));
        return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
    };
    seen_[size_t(start)] = search_;
    cost_[size_t(start)] = 0;
    came_[size_t(start)] = -1;
    push(heuristic(start % size_, start / size_), start);
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        const auto [f, i] = open_.back();
        open_.pop_back();
        if (i == goal) break;
        const int x = i % size_, z = i / size_;
        const float here = cost_[size_t(i)];               // reached, as it was pushed
        if (f - heuristic(x, z) > here + 1e-3f) continue;  // a stale entry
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
                const float c = here + (dx && dz ? 1.41421356f : 1.0f);
                if (c < costOf(j)) {
                    seen_[size_t(j)] = search_;
                    cost_[size_t(j)] = c;
                    came_[size_t(j)] = i;
                    push(c + heuristic(nx, nz), j);
                }
            }
    }
    if (goal != start && seen_[size_t(goal)] != search_) return;
    for (int i = goal; i != start && i >= 0; i = came_[size_t(i)])
        way.push_back(centre(i % size_, i / size_));
    std::reverse(way.begin(), way.end());
}

}  // namespace iron
