// Image: which part of it a fill shows.
#include "platform/ui/image.h"

#include <cmath>

namespace iron {

// Turns the clamped fill amount into geometry. Straight fills become a sub-rectangle in image
// fractions, and the point test reuses that rectangle for them. Radial fills keep the whole image
// here and are tested by angle instead.
Image::Fraction Image::filledPart() const {
    const float f = fillAmount();
    switch (fillMode) {
        case FillMode::Horizontal:
            return fillOrigin == FillOrigin::Right ? Fraction{1 - f, 0, 1, 1}
                                                   : Fraction{0, 0, f, 1};
        case FillMode::Vertical:
            return fillOrigin == FillOrigin::Top ? Fraction{0, 1 - f, 1, 1} : Fraction{0, 0, 1, f};
        default:
            return {};
    }
}

bool Image::isFilledAt(Vec2 at) const {
    if (at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) return false;
    const float f = fillAmount();
    if (fillMode != FillMode::Radial360) {
        // A zero fill still yields a rectangle, only without width or height, and the inclusive
        // comparisons below would accept points on its edge.
        if (fillMode != FillMode::None && f <= 0) return false;
        Fraction p = filledPart();
        return at.x >= p.x0 && at.x <= p.x1 && at.y >= p.y0 && at.y <= p.y1;
    }
    // Without this, a point exactly on the starting direction has swept 0 and would pass at a zero
    // fill.
    if (f <= 0) return false;
    if (f >= 1) return true;
    // Angles counter-clockwise from +x; the sweep starts at the origin side's direction.
    float startDeg = 0;
    switch (fillOrigin) {
        case FillOrigin::Bottom:
            startDeg = 270;
            break;
        case FillOrigin::Right:
            startDeg = 0;
            break;
        case FillOrigin::Top:
            startDeg = 90;
            break;
        case FillOrigin::Left:
            startDeg = 180;
            break;
    }
    float dx = at.x - 0.5f, dy = at.y - 0.5f;
    if (dx == 0 && dy == 0) return true;
    float a = std::atan2(dy, dx) * math::kRadToDeg;
    float swept = clockwise ? startDeg - a : a - startDeg;
    // The inner fmod keeps the sign, so adding a turn and wrapping again gives 0 up to 360. Origin
    // Top, clockwise, at the middle of the left edge: 90 - 180 = -90 becomes 270, so the point
    // shows once the fill reaches 0.75.
    swept = std::fmod(std::fmod(swept, 360.0f) + 360.0f, 360.0f);
    return swept <= f * 360.0f;
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color);
    t.field("picture", &Image::picture);
    t.enumField("fillMode", &Image::fillMode, {"None", "Horizontal", "Vertical", "Radial360"});
    t.enumField("fillOrigin", &Image::fillOrigin, {"Bottom", "Right", "Top", "Left"});
    t.field("clockwise", &Image::clockwise);
    t.field("fillAmount", &Image::fillAmount_);
    t.field("blocksPresses", &Image::blocksPresses);
    t.method("setFillAmount", &Image::setFillAmount);
}

}  // namespace iron
