// The hooks through which the game reacts to the tracked-vehicle controller.
#pragma once

#include <functional>

#include "platform/engine/contact.h"

namespace iron {

class TankGun;
class TrackDrive;
class TankAudio;

namespace tracks {

/// Runs when a gun of a vehicle tagged "Player" fires, after its reload and ammunition
/// checks pass and before the shell exists (the battle greys the fire button).
using PlayerFiredHook = std::function<void(TankGun& gun)>;
/// Runs for every trigger entry of a vehicle's drive (the battle's coin pick-up).
using TriggerHook = std::function<void(TrackDrive& vehicle, const TriggerEntry& entry)>;
/// Runs when a vehicle's audio root has just been made (the audio side adds its sources).
using AudioHook = std::function<void(TankAudio& audio)>;

void setPlayerFiredHook(PlayerFiredHook hook);
void setTriggerHook(TriggerHook hook);
void setAudioHook(AudioHook hook);
/// Drops every hook (tests, scene tear-down of a tool).
void resetHooks();

/// Called by the controller; a hook that throws is logged and the controller goes on.
void runPlayerFiredHook(TankGun& gun);
void runTriggerHook(TrackDrive& vehicle, const TriggerEntry& entry);
void runAudioHook(TankAudio& audio);

}  // namespace tracks
}  // namespace iron
