// Button: its press and its look.
#include "platform/ui/button.h"

#include "platform/core/scratch.h"
#include "platform/engine/engine.h"

namespace iron {

namespace {
double realNow() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().realClock() : 0;
}
// The handler lists being run, kept from press to press. A handler that presses another
// button (or this one again) runs that press from a list of its own.
ScratchLists<Binding> gRunning;

void runCopy(const std::vector<Binding>& handlers) {
    auto copy = gRunning.take();
    copy->assign(handlers.begin(), handlers.end());
    for (const Binding& b : copy) b.invoke();
}
}  // namespace

bool Button::press() {
    if (!interactable) return false;
    pressedUntil_ = realNow() + kPressedLookSeconds;
    // A handler may switch the button off, remove it or change its handlers; the list is
    // copied first.
    runCopy(onPress);
    return true;
}

void Button::release() {
    runCopy(onRelease);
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
