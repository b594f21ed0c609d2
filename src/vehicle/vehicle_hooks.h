// What the player's vehicle tells the modules above it, through hooks they register.
//
// The vehicle builds on no other game module: the battle counts the coins the robot takes, and
// the combat code makes the robot's shells short-lived. Each registers its hook once, from its
// own `register…Components()`; a hook registered again replaces the last one.
#pragma once

#include <functional>

namespace iron {

class SceneObject;

namespace vehicle_hooks {

/// The robot touched `coin` (tagged "Coin"): the battle takes and counts it. Returns false when
/// no battle runs to take it (the coin then stays).
using CoinTaken = std::function<bool(SceneObject& coin)>;
void setCoinTakenHook(CoinTaken hook);
/// Runs the battle's hook; false when none is registered or it took nothing.
bool takeCoin(SceneObject& coin);

/// A shell the robot just launched (a fresh copy, before its first frame), with the seconds it
/// may stay: its damage side makes it go at its first contact or after that time.
using ShellLaunched = std::function<void(SceneObject& shell, float lifetime)>;
void setShellLaunchedHook(ShellLaunched hook);
void shellLaunched(SceneObject& shell, float lifetime);

/// No hooks (tests).
void reset();

}  // namespace vehicle_hooks
}  // namespace iron
