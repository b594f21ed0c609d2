// Image: a coloured picture (or plain rectangle), drawn whole or filled in part.
//
// Fill modes show the fraction `fillAmount` of the image: a horizontal fill grows from the
// left (or the right), a vertical one from the bottom (or the top), a radial one sweeps round
// the centre from its origin side, clockwise unless told otherwise. The fire buttons show
// their reload this way.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"
#include "platform/ui/picture.h"

namespace iron {

enum class FillMode { None, Horizontal, Vertical, Radial360 };
/// Where a fill starts: horizontal fills use Left or Right, vertical ones Bottom or Top,
/// radial ones any side. A side that does not fit the mode means its usual start.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Component {
  public:
    Color color = Color::white();
    /// Empty: a plain rectangle of `color`.
    Media<Picture> picture;
    FillMode fillMode = FillMode::None;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool clockwise = true;
    /// A blocking image takes presses that land on it, so widgets drawn under it (say, the
    /// buttons under a pop-up panel) never see them.
    bool blocksPresses = false;

    /// From 0 to 1, whatever was asked.
    float fillAmount() const { return math::clamp01(fillAmount_); }
    /// Clamps to 0..1.
    void setFillAmount(float amount) { fillAmount_ = math::clamp01(amount); }
    /// Whether the point `at` (fractions of the image, 0,0 bottom-left) is drawn under the
    /// current fill.
    bool isFilledAt(Vec2 at) const;
    /// The drawn part as fractions of the image: x0, y0, x1, y1. Radial fills and no fill
    /// give the whole image (drawing sweeps the angle `fillAmount() * 360` itself).
    struct Fraction {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    };
    Fraction filledPart() const;

    static void describe(TypeBuilder<Image>& t);

  private:
    float fillAmount_ = 1;
};

}  // namespace iron
