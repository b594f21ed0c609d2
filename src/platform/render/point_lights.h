// Point lights for drawing: the few that light the scene this frame, and the lamps that show them.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace iron {
class Scene;
class MeshRenderer;
}  // namespace iron

namespace iron::render {

/// One point light as the mesh shader takes it: where, the colour it casts (times its
/// intensity), how far it reaches.
struct PointLight {
    Vec3 position;
    Color color;
    float range = 0;
};

/// The mesh shader lights each surface with at most this many point lights.
inline constexpr int kMaxPointLights = 8;

/// The active point lights of `scene` that reach anything, nearest to `eye` first, at most
/// kMaxPointLights; `out` is cleared first (kept by the caller so a frame allocates nothing).
void gatherPointLights(Scene& scene, Vec3 eye, std::vector<PointLight>& out);

/// A mesh on the same object as an active point light is its lamp: drawn unlit in the light's
/// colour (the mesh's own alpha kept), so a status light reads its colour at any distance.
/// Empty for any other mesh.
std::optional<Color> lampColor(const MeshRenderer& mesh);

}  // namespace iron::render
