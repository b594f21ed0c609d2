// The drawing module: OpenGL 3.3 core drawing of a scene and its interface (desktop only).
//
// What it offers: `Renderer` (create it with a current context; `draw(scene, size)` each
// frame; `saveScreenshot`), the passes it is made of, and PNG helpers for image tests.
// What it draws: mesh renderers (procedural shapes and terrains) lit by the scene's first
// directional light with ambient and distance fog, the sky gradient, particle effects; then
// the interface in its drawing order: images (colour, picture, fills), text (DejaVu Sans
// baked at the size it is drawn), buttons in their looks, sliders (an image on a slider gives
// its fill colour), toggles, the on-screen joystick; then the help overlay.
// Who calls it, when: the app's desktop runner, once per frame in the draw step.
#pragma once

#include "platform/render/renderer.h"
