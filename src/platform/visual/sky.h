// Sky: the sky material of a scene, set by the scene's own SkySettings or by the game.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/engine/values.h"
#include "platform/visual/material.h"

namespace iron {

/// Per-scene service: the sky drawing shows behind everything.
class Sky : public SceneService {
  public:
    explicit Sky(Scene&) {}

    void setMaterial(Media<Material> material) { material_ = std::move(material); }
    const Media<Material>& material() const { return material_; }
    /// The gradient drawing fades between, from the material or a plain daylight default.
    Color topColor() const;
    Color bottomColor() const;

    static constexpr Color kDefaultTop = Color(0.33f, 0.55f, 0.86f, 1);
    static constexpr Color kDefaultBottom = Color(0.78f, 0.85f, 0.92f, 1);

  private:
    Media<Material> material_;
};

/// Puts its material on its scene's sky when it becomes active (the scene's starting sky).
class SkySettings : public Component {
  public:
    Media<Material> material;
    void onActivate() override;
};

}  // namespace iron
