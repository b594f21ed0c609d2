// NavGrid: where a vehicle can drive, mapped with rays from above, and the shortest way across it.
//
// The bot's picture of the battlefield, as a player's is of the minimap and the view: cells of
// `cell` metres, blocked where a ray from high above meets something that is neither the
// ground ("Terrain") nor a moving body, widened by the vehicle's half width. Ways are found
// with A* over the eight neighbours of each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace iron {

class Scene;

class NavGrid {
  public:
    /// Maps a square `2 * halfExtent` wide around the origin; `clearance` cells around each
    /// blocked one are blocked too.
    void build(Scene& scene, float halfExtent = 150, float cell = 2, int clearance = 1);
    bool built() const { return size_ > 0; }
    /// The way from `from` to `to` as points on the ground, `from` left out; empty when there
    /// is none (or the grid is not built). Ends that lie in blocked cells start and end at the
    /// nearest free cell.
    std::vector<Vec3> path(Vec3 from, Vec3 to) const;
    bool blockedAt(Vec3 p) const;

  private:
    int cellOf(float v) const;
    int index(int x, int z) const { return z * size_ + x; }
    Vec3 centre(int x, int z) const;
    int nearestFree(int x, int z) const;

    int size_ = 0;
    float cell_ = 2;
    float origin_ = 0;  // world x and z of the grid's corner
    std::vector<uint8_t> blocked_;
};

}  // namespace iron
