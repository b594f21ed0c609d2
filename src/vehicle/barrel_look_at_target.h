// BarrelLookAtTarget: keeps the robot's barrel pointed at the orbit camera's aim point.
#pragma once

#include "platform/engine/component.h"

namespace iron {

/// On the robot's barrel, which carries the muzzle, so shells fly where the camera aims.
class BarrelLookAtTarget : public Component {
  public:
    /// Turns this object's forward axis to MouseOrbitImproved::instance->TargetPosition, world
    /// up as its up; holds still while no orbit camera has started.
    void onFrame() override;
};

}  // namespace iron
