// Registration of the input components and the reset of the axis layers.
#include "platform/engine/registry.h"
#include "platform/input/input.h"

namespace iron {

void registerInputComponents() {
    registry().add<Joystick>("Joystick", [](TypeBuilder<Joystick>& t) {
        t.field("radius", &Joystick::radius);
        t.field("deadZone", &Joystick::deadZone);
        t.method("release", &Joystick::release);
    });
}

void resetInputState() {
    touchAxes().reset();
    platformAxes().reset();
    lookDrag().reset();
}

LookDrag& lookDrag() {
    static LookDrag drag;
    return drag;
}

}  // namespace iron
