// LimbSwing: swings a model part (a leg, an arm) to and fro while its model walks.
#pragma once

#include <string>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/structure_watch.h"

namespace iron {

class AnimationController;
class AnimationPlayer;

/// On the pivot object of a limb (placed at the hip or shoulder). It swings the object about
/// `axis` by up to `amplitude` degrees while the model walks: while the float parameter
/// `floatParameter` of the nearest animation controller on it or above it is away from 0, or
/// while the nearest animation player plays `clip`. Otherwise it eases back to rest. Scaled
/// time: a frozen game holds the limbs where they are. When nothing draws and the limb carries
/// only drawn pieces, it does not swing at all (nothing in play could tell).
class LimbSwing : public Component {
  public:
    float amplitude = 25;
    float cyclesPerSecond = 1.5f;
    /// Degrees of the cycle this limb is ahead of the others (180 for the other leg).
    float phase = 0;
    Vec3 axis = Vec3::right();
    std::string floatParameter;
    std::string clip;

    /// Whether the model walks now, as the controller or player tells.
    bool walking() const;
    float angle() const { return angle_; }

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    // The first animation controller and player of it and each of its parents, from the object
    // up, looked up again only when the scene's structure changed.
    struct Link {
        const AnimationController* controller;
        const AnimationPlayer* player;
    };
    // In the block pool: a limb first seen walking in a running battle (the robot's, when the
    // tank first changes form) takes nothing from the heap.
    const PooledVector<Link>& chain() const;
    mutable PooledVector<Link> chain_;
    mutable StructureWatch watch_;

    Quat rest_;
    float time_ = 0;
    float angle_ = 0;
};

}  // namespace iron
