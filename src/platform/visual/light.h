// Light: a coloured light that drawing reads; the game recolours status lights through it.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

class Light : public Component {
  public:
    Color color = Color::white();
    float intensity = 1;
    /// A directional light shines along its object's forward axis from infinitely far; a
    /// point light shines from its object's position up to `range` metres.
    bool directional = true;
    float range = 10;

    /// The colour times the intensity, alpha kept: what the light adds to what it lights.
    Color litColor() const;
};

}  // namespace iron
