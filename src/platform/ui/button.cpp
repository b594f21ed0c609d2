// Button: its press and its look.
#include "platform/ui/button.h"

#include "platform/engine/engine.h"

namespace iron {

namespace {
double realNow() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().realClock() : 0;
}
}  // namespace

bool Button::press() {
    if (!interactable) return false;
    pressedUntil_ = realNow() + kPressedLookSeconds;
    // A handler may switch the button off or remove it; the list is copied first.
    const std::vector<Binding> handlers = onPress;
    for (const Binding& b : handlers) b.invoke();
    return true;
}

void Button::release() {
    const std::vector<Binding> handlers = onRelease;
    for (const Binding& b : handlers) b.invoke();
}

ButtonLook Button::look() const {
    if (!interactable) return ButtonLook::Disabled;
    if (isHeld() || realNow() < pressedUntil_) return ButtonLook::Pressed;
    return highlighted_ ? ButtonLook::Highlighted : ButtonLook::Normal;
}

Color Button::tint() const {
    switch (look()) {
        case ButtonLook::Pressed:
            return pressedColor;
        case ButtonLook::Highlighted:
            return highlightedColor;
        case ButtonLook::Disabled:
            return disabledColor;
        default:
            return normalColor;
    }
}

}  // namespace iron
