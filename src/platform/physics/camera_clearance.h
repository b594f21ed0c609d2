// CameraClearance: keeps a following camera out of buildings, trees and the ground.
#pragma once

#include "platform/core/math.h"

namespace iron {

class Scene;

/// Held by a camera component. Each frame the camera says where it would like to stand and
/// which point it looks past (its pivot); the clearance sweeps a ball from the pivot toward
/// that spot against the scenery (every collider without a body, the ground included) and
/// puts the camera in front of the first thing in the way, at once. When the way clears it
/// eases back out rather than jumping.
class CameraClearance {
  public:
    /// The swept ball: large enough to keep the near plane's corners out of walls.
    float radius = 0.5f;
    /// How quickly the camera eases back out, per second; larger is quicker.
    float easeOutRate = 4;

    /// Where the camera may stand, wanting `wanted` and looking past `pivot`: on the line
    /// from `pivot` to `wanted`, short of the scenery. `anchor` is a point known to be clear
    /// (inside the vehicle followed): the pivot is first taken no farther from it than the
    /// scenery lets, so a pivot pushed into a wall never lets the camera through that wall.
    /// `step` is the seconds since the last call; at 0 the camera still pulls in but does
    /// not ease out.
    Vec3 place(Scene& scene, Vec3 anchor, Vec3 pivot, Vec3 wanted, float step);
    /// Forgets the eased distance: the next place() stands as far out as the scenery allows.
    void reset() { allowed_ = -1; }

  private:
    float allowed_ = -1;  // how far from the pivot the camera may stand now; < 0 unknown
};

}  // namespace iron
