// MinimapView: where on the screen the minimap is drawn, and how far around the player it shows.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

/// Put it on an interface object (with its rectangle); the desktop renderer draws the player
/// and the markers within `range` metres inside that rectangle.
class MinimapView : public Component {
  public:
    float range = 60;
    Color background = Color(0, 0, 0, 0.45f);
    Color playerColor = Color(0.3f, 0.9f, 1, 1);
    /// Where a marker `offset` metres from the player lands, as fractions of the view
    /// (0.5, 0.5 is the player); markers on the rim sit on the edge circle.
    Vec2 placeOf(Vec2 offset) const;
};

}  // namespace iron
