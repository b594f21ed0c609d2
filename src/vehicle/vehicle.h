// The player-vehicle module: the tank-robot transformation, the robot walker and its fire,
// the robot's orbit camera and aim, and the small auxiliary controllers and cameras.
//
// Who calls it, when: `registerVehicleComponents()` once at start-up (and in tests) before any
// scene is built; the designer attaches the components; enemies read `Transformer::PlayerIndex`
// and `Transformer::instance`, the save zone calls `DisableTank_RobotComponent`.
//
// What it keeps process-wide: `Transformer::PlayerIndex` and the two `instance` references
// (`resetVehicleState()` puts them back to their launch state, for tests).
#pragma once

#include "vehicle/barrel_look_at_target.h"
#include "vehicle/camera_follow.h"
#include "vehicle/cut_scene_robomaterial_set.h"
#include "vehicle/left_joystick_player_controller.h"
#include "vehicle/mouse_orbit_improved.h"
#include "vehicle/shoot.h"
#include "vehicle/third_person_controller.h"
#include "vehicle/transformer.h"

namespace iron {

/// Registers every component of the module with its designer fields and bound methods.
/// Safe to call more than once.
void registerVehicleComponents();
/// Back to launch state: tank form, no transformer, no orbit camera (tests).
void resetVehicleState();

}  // namespace iron
