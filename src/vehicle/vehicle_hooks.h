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

/// A shell the robot just launched (a fresh copy, before its first frame): its damage side makes
/// it go at its first contact or after its template's lifetime (`lifetime` when the template
/// sets none). Returns whether the shell has a damage side that removes it.
using ShellLaunched = std::function<bool(SceneObject& shell, float lifetime)>;
void setShellLaunchedHook(ShellLaunched hook);
/// Runs the combat code's hook; false when none is registered or the shell has no damage side.
bool shellLaunched(SceneObject& shell, float lifetime);

/// No hooks (tests).
void reset();

}  // namespace vehicle_hooks
}  // namespace iron
