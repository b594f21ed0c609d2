// Button: a pressable widget that calls its bound handlers, with a pressed and a disabled look.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/values.h"

namespace iron {

enum class ButtonLook { Normal, Pressed, Disabled };

class Button : public Component {
  public:
    /// A button that is not interactable shows its disabled look and takes no presses.
    bool interactable = true;
    /// Called in order on each press (a handler's own argument, or none).
    std::vector<Binding> onPress;
    /// Tints drawing multiplies the button's image with, per look.
    Color normalColor = Color::white();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    /// Runs the press handlers now and shows the pressed look for a moment. Does nothing and
    /// returns false when the button is not interactable. Presses from the screen come
    /// through UiSystem, which calls this in the input step.
    bool press();
    ButtonLook look() const;
    Color tint() const;

    /// How long a tap shows the pressed look, in real seconds.
    static constexpr double kPressedLookSeconds = 0.1;

  private:
    double pressedUntil_ = -1;
};

}  // namespace iron
