// Button: a pressable widget that calls its bound handlers, with a pressed and a disabled look.
//
// A finger on a button holds it until it lifts or slides off (UiSystem tracks each finger). A
// button with release handlers is a hold control, like the tank's drive pad: pressed when a
// finger comes down on it (or slides onto it from another hold control), released when the last
// finger holding it lifts, slides off, or the button is hidden or made not interactable.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/values.h"

namespace iron {

enum class ButtonLook { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
  public:
    /// A button that is not interactable shows its disabled look and takes no presses.
    bool interactable = true;
    /// Called in order on each press (a handler's own argument, or none).
    std::vector<Binding> onPress;
    /// Called in order when the last finger holding the button lets go of it.
    std::vector<Binding> onRelease;
    /// Tints drawing multiplies the button's image with, per look.
    Color normalColor = Color::white();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    /// Under the mouse or holding the keys' focus: a little brighter.
    Color highlightedColor = Color(1.25f, 1.25f, 1.25f, 1);

    /// Runs the press handlers now and shows the pressed look for a moment. Does nothing and
    /// returns false when the button is not interactable. Presses from the screen come
    /// through UiSystem, which calls this in the input step.
    bool press();
    /// Runs the release handlers now (UiSystem calls it in the input step).
    void release();
    /// A hold control: it has release handlers.
    bool isHoldControl() const { return !onRelease.empty(); }
    /// Held by at least one finger; shows the pressed look meanwhile.
    bool isHeld() const { return holders_ > 0; }
    /// UiSystem counts the fingers on the button.
    void addHolder() { ++holders_; }
    void removeHolder() { holders_ = holders_ > 0 ? holders_ - 1 : 0; }
    /// UiSystem marks the button the mouse is over or the focus is on.
    void setHighlighted(bool on) { highlighted_ = on; }
    ButtonLook look() const;
    Color tint() const;

    /// How long a tap shows the pressed look, in real seconds.
    static constexpr double kPressedLookSeconds = 0.1;

  private:
    double pressedUntil_ = -1;
    int holders_ = 0;
    bool highlighted_ = false;
};

}  // namespace iron
