// NavGrid: where a vehicle can drive, mapped with rays from above, and the shortest way across it.
//
// The bot's picture of the battlefield, as a player's is of the minimap and the view: cells of
// `cell` metres, blocked where a ray from high above meets scenery that is not the ground
// ("Terrain"), widened by the vehicle's half width; moving bodies are seen through. Rays are
// cast only under the bounds of scenery, and a later build casts again only under scenery
// that joined, left or moved since, so looking at the map again is cheap. Ways are found with
// A* over the eight neighbours of each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace iron {

class Collider;
class Scene;

class NavGrid {
  public:
    /// Maps a square `2 * halfExtent` wide around the origin; `clearance` cells around each
    /// blocked one are blocked too. Called again, it brings the map up to date.
    void build(Scene& scene, float halfExtent = 150, float cell = 2, int clearance = 1);
    /// Casts up to `rays` rays of the first map ahead of time, spread over frames, so that the
    /// first `build` with the same arguments finds them cast and does not stall its frame. The
    /// map reads as not built until that `build`; scenery that changed meanwhile starts it over.
    void prepare(Scene& scene, int rays, float halfExtent = 150, float cell = 2, int clearance = 1);
    bool built() const { return size_ > 0; }
    /// The way from `from` to `to` as points on the ground, `from` left out; empty when there
    /// is none (or the grid is not built). Ends that lie in blocked cells start and end at the
    /// nearest free cell.
    std::vector<Vec3> path(Vec3 from, Vec3 to) const;
    /// The same into `way`, reusing its storage.
    void path(Vec3 from, Vec3 to, std::vector<Vec3>& way) const;
    bool blockedAt(Vec3 p) const;

  private:
    /// The bounds of a part of a scenery collider as last mapped.
    struct Piece {
        const Collider* collider;
        int part;
        Vec3 low, high;
    };
    int cellOf(float v) const;
    int index(int x, int z) const { return z * size_ + x; }
    Vec3 centre(int x, int z) const;
    int nearestFree(int x, int z) const;
    static bool before(const Piece& a, const Piece& b);
    void listScenery(Scene& scene, std::vector<Piece>& out) const;
    void markUnder(const Piece& p, std::vector<uint8_t>& mark) const;
    /// Makes the storage of every later look at the map and every search at once, for the map's
    /// size and the scenery just listed, so that a battle's looks and searches allocate nothing.
    void makeRoom();
    void widen();
    /// Whether the cell at `i` is blocked by scenery, by a ray from high above.
    bool castAt(Scene& scene, int i) const;

    int size_ = 0;
    float cell_ = 2;
    float origin_ = 0;  // world x and z of the grid's corner
    int clearance_ = 1;
    uint64_t sceneryVersion_ = 0;
    std::vector<Piece> pieces_;  // sorted by collider and part
    // Storage kept from build to build: the scenery listed now (it trades places with
    // `pieces_`), and the cells to cast again.
    std::vector<Piece> listed_;
    std::vector<uint8_t> recast_;
    std::vector<uint8_t> solid_;  // cells whose ray met scenery, before widening
    std::vector<uint8_t> blocked_;

    // The first map being cast ahead (prepare): its rays for cells before `next` are in
    // `solid`, cast with the scenery at `version`.
    struct Ahead {
        int size = 0;
        float cell = 0, origin = 0;
        uint64_t version = 0;
        std::vector<uint8_t> recast, solid;
        size_t next = 0;
    } ahead_;

    // Reused by every search: a cell's cost and where it was reached from hold for the search
    // whose number `seen_` carries for it.
    mutable std::vector<float> cost_;
    mutable std::vector<int> came_;
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t search_ = 0;
    mutable std::vector<std::pair<float, int>> open_;
};

}  // namespace iron
