// The battle scene's game-level checks for `ironshift check`: what the designer's data must hold
// for a battle to be playable from the first level of every environment to the last.
//
// They run on every file that loads (scenes and templates) and report each gap where the
// designer fixes it:
//   - per-level arrays of GameManager cover every level, and every level can be won (a kill
//     target of at least one, no more than the enemies the level holds; a time limit);
//   - per-vehicle arrays (GameManager.Trucks, the Transformer's four, the cut-scene robot's
//     materials) cover every vehicle, and a vehicle's tank is the same object in both lists;
//   - the Transformer has two transformation buttons and at least one robot-form object, each
//     robot at least four children, and the parts the run-time looks up by name or on the
//     object (the audio sources, "RobotPOV", the ground "Terrain", the mech's torso);
//   - one battle manager, countdown, health, objective panel and transformer a battle scene.
// The check of the coin spawn points lives in battle_checks.cpp.
#pragma once

namespace iron {

/// Adds the checks; `registerBattleChecks()` calls it.
void registerGameplayChecks();

}  // namespace iron
