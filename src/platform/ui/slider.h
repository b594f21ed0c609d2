// Slider: a value between a minimum and a maximum, shown as a bar (health, progress, stats).
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace iron {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
  public:
    /// A press on an interactable slider sets its value to the pressed point.
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Always within minimum..maximum (rounded when whole numbers are asked for).
    float value() const { return clampValue(value_); }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Setting a bound re-clamps the value, as the bar would show it.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v) { value_ = clampValue(v); }
    void setWholeNumbers(bool on);
    /// The value as a fraction of the range: 0 at the minimum, 1 at the maximum (0 when the
    /// range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    static void describe(TypeBuilder<Slider>& t);

  private:
    float clampValue(float v) const;
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace iron
