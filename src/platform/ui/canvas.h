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
    /// The whole reference rectangle stays on screen, inside the safe area: the scale is the
    /// smaller of the width and height ratios (`matchHeight` is then unused). So a layout made
    /// for 16:9 holds on 4:3 and on 21:9 alike, with the spare room at the sides or above.
    bool fitInside = false;
    /// Canvases with a higher order are drawn later, above the others.
    int32_t sortOrder = 0;
    /// Its buttons and toggles take the keyboard's and pads' focus. Off for a battle's
    /// controls, whose keys steer and fire instead.
    bool focusable = true;

    /// Screen pixels per canvas unit on a screen of `screen` pixels whose safe area is
    /// `safe` pixels (the whole screen when left out), before the player's interface scale.
    float scaleFor(Vec2 screen) const { return scaleFor(screen, screen); }
    float scaleFor(Vec2 screen, Vec2 safe) const;

    void onCreate() override;
};

}  // namespace iron
