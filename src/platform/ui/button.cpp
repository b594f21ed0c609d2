// Button: its press and its look.
#include "platform/ui/button.h"

#include <deque>
#include <vector>

#include "platform/engine/engine.h"

namespace iron {

namespace {
double realNow() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().realClock() : 0;
}
// The handler lists being run, one for each press nested in another (a handler that presses
// another button, or this one again). They keep their bindings from press to press, so that
// copying handlers into them reuses the room their names already have.
std::deque<std::vector<Binding>> gRunning;
size_t gDepth = 0;

void runCopy(const std::vector<Binding>& handlers) {
    if (gDepth == gRunning.size()) gRunning.emplace_back();  // a deque keeps the outer lists put
    std::vector<Binding>& copy = gRunning[gDepth];
    copy.assign(handlers.begin(), handlers.end());
    struct Nested {
        Nested() { ++gDepth; }
        ~Nested() { --gDepth; }
    } nested;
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
