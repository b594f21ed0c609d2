// The desktop window module: the SDL2 window with its OpenGL context, device input, sound.
//
// What it offers: `GameWindow` (a resizable, high-DPI aware window with an OpenGL 3.3 core
// context, vsync with a fallback, a borderless fullscreen toggle), `DesktopInput` (an input
// source that turns keyboard, mouse, touch and gamepad events into the input layers and
// interface presses), `SdlAudioOutput` (the sound device as an output of the mixer).
//
// Who calls it, when: the app's desktop runner, on the main thread: it opens the window,
// adds a DesktopInput to the engine's InputSystem, hands every SDL event to it, and runs a
// frame per display refresh. Nothing else in the game includes SDL.
#pragma once

#include "platform/window/desktop_input.h"
#include "platform/window/game_window.h"
#include "platform/window/sdl_audio_output.h"
