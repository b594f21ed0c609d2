// The visual module: cameras, lights, meshes, materials, particle effects and the sky.
//
// What it offers: plain data components that the desktop renderer draws and that game code
// changes (a status light's colour, an effect's particle size, the scene's sky), plus the
// little logic that must run without a display: the main camera and the viewport position
// of a world point, an effect's emission clock, material files.
//
// Who calls it, when: `registerVisualComponents()` once at start-up (and in tests) before any
// scene is built; game components read and write these components from their callbacks on
// the main thread; the window sets `Camera::setViewportAspect` when its size changes.
//
// What it keeps process-wide: the viewport aspect ratio (`resetVisualState()` restores 16:9).
#pragma once

#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_renderer.h"
#include "platform/visual/picture_only.h"
#include "platform/visual/sky.h"

namespace iron {

/// Registers Camera, Light, MeshRenderer, ParticleRenderer, SkySettings and the "material"
/// media loader. Safe to call more than once.
void registerVisualComponents();
/// Back to the launch state of the module's process-wide values (tests).
void resetVisualState();

}  // namespace iron
