// The battle scene's game-level checks for `ironshift check`: what the designer's data must hold
// for a battle to be playable from the first level of every environment to the last.
//
// They run on every file that loads (scenes and templates) and report each gap where the
// designer fixes it:
//   - per-level arrays of GameManager cover every level, and every level can be won (a kill
//     target of at least one, no more than the enemies the level holds; a time limit);
//   - per-vehicle arrays (GameManager.Trucks, the Transformer's four, the cut-scene robot's
//     materials) cover every vehicle, and a vehicle's tank is the same object in both lists;
//   - the manager's tags, audio sources and coin; the ground "Terrain" of every environment;
//   - one battle manager, countdown, health, objective panel and transformer a battle scene.
// The check of the coin spawn points lives in battle_checks.cpp; what each robot, tank and the
// transformer need is the vehicle's check (vehicle/vehicle_checks.h), what enemies need the
// combat code's (combat/combat_checks.h).
#pragma once

namespace iron {

/// Adds the checks; `registerBattleChecks()` calls it.
void registerGameplayChecks();

}  // namespace iron
