// The combat code's checks of designer data, run by `ironshift check` on every file: an enemy
// tank's drive, gun, tag and damage controller; a mech's torso, tag, body, sound and clips; two
// player-form entries each.
#pragma once

namespace iron {

/// Adds the checks; `registerCombatComponents()` calls it.
void registerCombatChecks();

}  // namespace iron
