// MinimapMarker: puts its object on the minimap (an enemy, the save zone, a coin) while active.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

enum class MarkerKind { Enemy, SaveZone, Coin };

class MinimapMarker : public Component {
  public:
    MarkerKind kind = MarkerKind::Enemy;
    Color color = Color::red();
    /// A marker beyond the minimap's radius is shown on its rim instead of left out, so the
    /// player can always find the way (the save zone).
    bool keepOnRim = false;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace iron
