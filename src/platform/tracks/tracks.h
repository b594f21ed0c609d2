// The tracked-vehicle controller: drive, main gun, audio root, chase camera and dashboard of tanks.
//
// What it offers: `TrackDrive` (throttle, brake and steering inputs that drive the tank on
// the ground, turn it on the spot, climb slopes and stop it; top speed, acceleration and turn
// rate are designer fields), `TankGun` with its `TankAmmunition` kinds (main gun object, fire
// with a reload time and a round count per kind, ammunition change, shells copied at the
// muzzle and removed after their lifetime), `TankAudio` (the vehicle's audio root "All Audio
// Sources", made when the vehicle is first switched on), `ChaseCamera` (follows a target
// from behind and above without jitter, kept out of the scenery), `MobileDashboard` (the
// on-screen controls, attached to a vehicle picked from a list by index) and `GunAimMark`
// (an interface mark where the dashboard's gun points, coloured over a target). Every tank,
// the player's and the enemies', is built from these; enemies write the drive's inputs and
// call fire().
//
// Who calls it, when: the frame loop drives the tanks on physics ticks and the camera on late
// frame ticks; game code calls the operations on the main thread. The game reacts through
// hooks (tracks_hooks.h): "player fired" runs inside TankGun::fire() when the firing vehicle
// carries the tag "Player", after the reload and ammunition checks and before the shell
// exists; the trigger hook runs for every trigger entry of a vehicle's drive; the audio hook
// runs when a vehicle's audio root has been made.
//
// What it keeps process-wide: the three hooks (`tracks::resetHooks()` drops them) and the
// last switched-on chase camera and dashboard (weak references).
#pragma once

#include "platform/tracks/chase_camera.h"
#include "platform/tracks/gun_aim_mark.h"
#include "platform/tracks/mobile_dashboard.h"
#include "platform/tracks/tank_ammunition.h"
#include "platform/tracks/tank_audio.h"
#include "platform/tracks/tank_gun.h"
#include "platform/tracks/track_drive.h"
#include "platform/tracks/tracks_hooks.h"

namespace iron {

/// Registers the physics, interface and visual components, then TrackDrive, TankAmmunition,
/// TankGun, TankAudio, ChaseCamera, GunAimMark and MobileDashboard with their fields and
/// methods. Safe to call twice.
void registerTracksComponents();

}  // namespace iron
