// UiRect: where a widget sits inside its parent's rectangle: anchors, pivot and size.
//
// The anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right). The
// widget's width is the span between its two anchors plus `size.x` (so with both anchors at one
// point it is just `size.x`), likewise its height. Its pivot (a fraction of its own rectangle)
// sits at the anchor point plus its object's local position. The object's local scale scales
// it and everything under it. Only x and y of each vector are used.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/ui/layout.h"

namespace iron {

class UiRect : public Component {
  public:
    Vec3 anchorMin{0.5f, 0.5f, 0};
    Vec3 anchorMax{0.5f, 0.5f, 0};
    Vec3 pivot{0.5f, 0.5f, 0};
    Vec3 size{100, 100, 0};

    /// The position relative to the anchor point, in canvas units: its object's local position.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    /// Width and height in canvas units, stretching included; just `size` when the widget is
    /// not under a canvas.
    Vec2 rectSize(Vec2 screen = uiScreenSize()) const;
    /// Its rectangle in screen pixels, or nothing when it is not under a canvas.
    std::optional<ScreenRect> screenRect(Vec2 screen = uiScreenSize()) const;
};

}  // namespace iron
