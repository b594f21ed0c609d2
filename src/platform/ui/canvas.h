// Canvas: the root of a screen-space interface, scaled from its reference resolution.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

/// Everything under a canvas is laid out in canvas units: the reference resolution the
/// designer worked in, scaled to the real screen.
class Canvas : public Component {
  public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    /// 0 scales with the screen width, 1 with its height, in between a blend of the two.
    float matchHeight = 0.5f;
    /// Canvases with a higher order are drawn later, above the others.
    int32_t sortOrder = 0;

    /// Screen pixels per canvas unit on a screen of `screen` pixels.
    float scaleFor(Vec2 screen) const;

    void onCreate() override;
};

}  // namespace iron
