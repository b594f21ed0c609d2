// Slider: clamping and fractions of the range.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace iron {

// Keeps the value inside its bounds by passing both writes and reads through one clamp, which
// turns NaN into the minimum. Changing a bound or the rounding rule clamps the stored value again.
// Fractions are converted to and from values on top of that.
float Slider::clampValue(float v) const {
    if (std::isnan(v)) v = minValue_;
    v = std::min(std::max(v, minValue_), maxValue_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    value_ = clampValue(value_);
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    // The clamped value replaces the old one: with value 8, a maximum of 5 and then 10 leaves it
    // at 5.
    value_ = clampValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    value_ = clampValue(value_);
}

float Slider::normalizedValue() const {
    float range = maxValue_ - minValue_;
    // Also catches reversed or NaN bounds, and avoids dividing by zero.
    if (!(range > 0)) return 0;
    return math::clamp01((value() - minValue_) / range);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(math::lerpUnclamped(minValue_, maxValue_, math::clamp01(fraction)));
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("interactable", &Slider::interactable);
    t.enumField("direction", &Slider::direction,
                {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    t.field("minValue", &Slider::minValue_);
    t.field("maxValue", &Slider::maxValue_);
    // Binds the raw member, bypassing the setter; value() clamps on reading.
    t.field("value", &Slider::value_);
    t.field("wholeNumbers", &Slider::wholeNumbers_);
    t.method("setValue", &Slider::setValue);
}

}  // namespace iron
