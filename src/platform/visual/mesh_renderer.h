// MeshRenderer: a procedural shape drawn at its object's pose, with a material or a plain colour.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/values.h"
#include "platform/visual/material.h"

namespace iron {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Cone, Plane, Terrain };

class MeshRenderer : public Component {
  public:
    MeshShape shape = MeshShape::Box;
    /// In metres, before the object's scale. Box: the three edges. Cylinder, capsule, cone:
    /// x the diameter, y the height. Sphere: x the diameter. Plane and terrain: x by z, lying
    /// flat (terrain y: the height of its hills).
    Vec3 size = Vec3::one();
    /// The look when set; otherwise `color` alone, so a scene needs no file per colour.
    Media<Material> material;
    Color color = Color::white();
    bool castShadows = true;

    /// The surface colour drawing uses: the material's when there is one, else `color`.
    Color surfaceColor() const;
    /// Gives this renderer its own copy of `shared`, so changing one renderer's material
    /// never changes another's.
    void setMaterialCopy(const Media<Material>& shared);
};

}  // namespace iron
