// The player vehicle's checks of designer data, run by `ironshift check` on every file: each
// robot has its four children, "RobotPOV", walker, body and two audio sources and carries the
// tag "Player"; each tank its drive and gun; the transformer its two buttons, a robot-form object
// and its audio source. How its arrays match the battle's vehicles the battle checks.
#pragma once

namespace iron {

/// Adds the checks; `registerVehicleComponents()` calls it.
void registerVehicleChecks();

}  // namespace iron
