// Canvas: its scale on a given screen.
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_roster.h"

namespace iron {

float Canvas::scaleFor(Vec2 screen, Vec2 safe) const {
    if (!(referenceWidth > 0) || !(referenceHeight > 0) || !(screen.x > 0) || !(screen.y > 0))
        return 1;
    if (fitInside) {
        if (!(safe.x > 0) || !(safe.y > 0)) return 1;
        return std::min(safe.x / referenceWidth, safe.y / referenceHeight);
    }
    // Blending in log space keeps a screen twice as wide and half as high at scale 1.
    float byWidth = std::log2(screen.x / referenceWidth);
    float byHeight = std::log2(screen.y / referenceHeight);
    return std::exp2(math::lerpUnclamped(byWidth, byHeight, math::clamp01(matchHeight)));
}

void Canvas::onCreate() {
    ComponentRoster<Canvas>::join(*this);
}

}  // namespace iron
