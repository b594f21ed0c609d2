// TankAmmunition: one kind of round a tank gun fires.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/values.h"

namespace iron {

/// A kind of ammunition, usually on the vehicle next to its TankGun. Data only.
class TankAmmunition : public Component {
  public:
    /// The shell copied at each shot: an object tree with a Body (and a small collider).
    TemplateRef shell;
    /// Muzzle speed, units per second.
    float speed = 150;
    /// Seconds of game time before the gun can fire again after a shot of this kind.
    float reloadTime = 2;
    /// Rounds left; -1 never runs out.
    int32_t count = 20;
    /// Seconds a shell flies before the gun removes it.
    float shellLifetime = 5;
};

}  // namespace iron
