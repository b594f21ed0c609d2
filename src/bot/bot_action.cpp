// Doing a BotAction through the input layers.
#include "bot/bot_action.h"

#include "platform/input/input_source.h"
#include "platform/input/touch_axes.h"
#include "platform/tracks/mobile_dashboard.h"

namespace iron {

// Carries out one action by switching on its kind and passing on just the fields that kind uses,
// unclamped, so `point` is pixels for a tap but a deflection for the stick. The label is never
// read here, and a kind outside the enum does nothing.
void applyAction(const BotAction& action, InputContext& input) {
    using K = BotAction::Kind;
    switch (action.kind) {
        case K::Press:
            input.pressAt(action.point);
            break;
        case K::Stick:
            input.setJoystick(action.point);
            break;
        case K::Release:
            input.releaseJoystick();
            break;
        case K::Look:
            input.touchAxes().setAxisValue("Horizontal", action.point.x);
            input.touchAxes().setAxisValue("Vertical", action.point.y);
            break;
        case K::Drive:
            // Looked up anew for each drive action, so no dashboard pointer is held between
            // actions.
            if (MobileDashboard* dash = MobileDashboard::instance()) {
                dash->setThrottle(action.throttle);
                dash->setSteering(action.steering);
                dash->setBrake(action.brake);
            }
            break;
    }
}

// Returns string literals, so the caller never frees the result and it is never null.
const char* actionKindName(BotAction::Kind kind) {
    switch (kind) {
        case BotAction::Kind::Press:
            return "press";
        case BotAction::Kind::Stick:
            return "stick";
        case BotAction::Kind::Release:
            return "release";
        case BotAction::Kind::Look:
            return "look";
        case BotAction::Kind::Drive:
            return "drive";
    }
    // Reached only by a value outside the five kinds, such as a cast integer 7.
    return "?";
}

}  // namespace iron
