// Placing markers inside the minimap's rectangle.
#include "platform/minimap/minimap_view.h"

#include <algorithm>

namespace iron {

Vec2 MinimapView::placeOf(Vec2 offset) const {
    float r = std::max(range, 0.001f);
    Vec2 f = offset * (0.5f / r);
    float len = f.length();
    if (len > 0.5f) f = f * (0.5f / len);
    return {0.5f + f.x, 0.5f + f.y};
}

}  // namespace iron
