// The animation module: animation controllers (named parameters and states) and players (clips).
//
// What it offers: `AnimationController`, whose parameters game code sets and whose current
// state and time drawing reads, driven by an `AnimationGraph` file; `AnimationPlayer`, which
// plays one named clip of a model at a time and tells which.
//
// Who calls it, when: `registerAnimComponents()` once at start-up (and in tests). Game
// components set parameters and play clips from their callbacks on the main thread; both
// components advance in their late frame tick, in scaled time, so a frozen game stands still.
//
// What it keeps process-wide: nothing.
#pragma once

#include "platform/anim/animation_controller.h"
#include "platform/anim/animation_graph.h"
#include "platform/anim/animation_player.h"
#include "platform/anim/limb_swing.h"

namespace iron {

/// Registers AnimationController, AnimationPlayer, LimbSwing and the "animgraph" media loader. Safe to
/// call more than once.
void registerAnimComponents();

}  // namespace iron
