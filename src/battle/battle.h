// The battle module: one battle in the "GamePlay" scene, from set-up to payout, and the loading
// screen.
//
// What it offers: the battle's components (GameManager, TimerController,
// PlayerHealthController, and the objective panel, fades, save zone and loading screen).
//
// Who calls it, when: `registerBattleComponents()` once at start-up (and in tests) before any
// scene is built; it registers the modules the battle's fields need too, and installs the
// tracked-vehicle controller's hooks (the tank takes coins; the tank gun's "player fired"
// fills the fire button) and the player vehicle's (the robot takes coins).
//
// What it keeps process-wide: `PlayerHealthController::PlayerHealth`,
// `GameManager::FromGamePlay` and the managers' `instance` references;
// `resetBattleState()` restores their launch values (tests).
#pragma once

#include "platform/engine/component.h"

namespace iron {

/// Registers every battle component. Safe to call more than once.
void registerBattleComponents();
/// Back to the launch state of the module's process-wide values (tests).
void resetBattleState();

}  // namespace iron
