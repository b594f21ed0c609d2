// Toggle: value changes, their handlers and the check mark.
#include "platform/ui/toggle.h"

#include "platform/engine/scene_object.h"

namespace iron {

// Stores the new value, updates the check mark, then runs the handlers, so they already see the
// finished state. Setting the current value again returns early, which also stops a handler that
// sets the same value from recursing.
void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showCheckmark();
    const std::vector<Binding> handlers = onValueChanged;  // a handler may change the list
    for (const Binding& b : handlers) b.invoke(MethodArg(int32_t(on ? 1 : 0)));
}

void Toggle::setIsOnSilently(bool on) {
    isOn_ = on;
    showCheckmark();
}

bool Toggle::press() {
    if (!interactable) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::onActivate() {
    // The described `isOn` field writes the member directly, so the mark is matched to it here.
    showCheckmark();
}

void Toggle::showCheckmark() {
    if (SceneObject* c = checkmark.get()) c->setActive(isOn_);
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.field("interactable", &Toggle::interactable);
    t.field("isOn", &Toggle::isOn_);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.field("checkmark", &Toggle::checkmark);
    t.method("setIsOn", &Toggle::setIsOn);
}

}  // namespace iron
