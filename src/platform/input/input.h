// The input module: the on-screen joystick, the touch axes, the cross-platform axes, sources.
//
// What it offers: `Joystick` (a component: the thumb stick's input vector with its dead zone),
// `touchAxes()` (smoothed "Horizontal" and "Vertical", fed by keys and sticks, read by the orbit
// camera and the robot's idle reminder), `lookDrag()` (this frame's drag of the view, in
// pixels, also read by the orbit camera), `platformAxes()` (a separate layer with the same
// names, read by the axis-driven walker), and `InputSystem`, which polls `InputSource`s such
// as `ScriptedInput` in the frame loop's input step.
//
// Who calls it, when: `registerInputComponents()` once at start-up (and in tests). The app,
// a test or the bot makes one InputSystem for the engine and adds sources. Game components
// read the joystick and the axes from their callbacks on the main thread.
//
// What it keeps process-wide: the two axis layers and the view drag (`resetInputState()` sets
// them back to "Horizontal" and "Vertical" at rest and no drag).
#pragma once

#include "platform/input/input_source.h"
#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/input/look_drag.h"
#include "platform/input/platform_axes.h"
#include "platform/input/scripted_input.h"
#include "platform/input/touch_axes.h"

namespace iron {

/// Registers Joystick. Safe to call more than once.
void registerInputComponents();
/// Back to the launch state of the module's process-wide values (tests).
void resetInputState();

}  // namespace iron
