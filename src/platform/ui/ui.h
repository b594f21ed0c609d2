// The interface module: canvases, widget rectangles, text, images, buttons, sliders, toggles.
//
// What it offers: widget components that game code reads and writes (a text's string, an
// image's colour and fill, a button's interactable switch, a slider's value and range, a
// toggle with its value-changed handlers); the screen layout of each widget for a screen
// size; and per scene a UiSystem that knows what is shown and on top and routes presses.
//
// Who calls it, when: `registerUiComponents()` once at start-up (and in tests) before any
// scene is built. Game code uses the widgets from its callbacks on the main thread. Input
// sources (the input module, the desktop window, bots) press through `UiSystem`; the pressed
// widget's handlers run in the frame loop's input step. The desktop renderer draws
// `UiSystem::drawOrder()` with `screenRectOf`.
//
// What it keeps process-wide: the screen size and the safe area the interface is laid out for
// (`setUiScreenSize`, `setUiSafeArea`: the window layer keeps them current), and the player's
// interface size (`setUiScale`); `resetUiState()` restores 1280 x 720, no insets and size 1.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/picture.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace iron {

/// Registers Canvas, UiRect, Text, Image, Button, Slider, Toggle and the "picture" media
/// loader. Safe to call more than once.
void registerUiComponents();
/// Back to the launch state of the module's process-wide values (tests).
void resetUiState();

}  // namespace iron
