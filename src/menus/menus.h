// The menus module: the "MainMenuNew" scene's main menu, level screen and vehicle garage.
//
// Who calls it, when: `registerMenusComponents()` once at start-up (and in tests) before any
// scene is built; it registers the modules the menus' fields and calls need too (interface,
// audio, animation, battle, ads) and the menus' checks for `ironshift check`.
// What it keeps process-wide: `MainMenuController::instance` and
// `VehicleSelectionController::instance`; `resetMenusState()` empties them (tests).
#pragma once

namespace iron {

/// Registers every menu component and the menus' data checks. Safe to call more than once.
void registerMenusComponents();
/// Back to the launch state of the module's process-wide values (tests).
void resetMenusState();

}  // namespace iron
