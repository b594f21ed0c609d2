// ScriptedInput: running each frame's actions in order.
#include "platform/input/scripted_input.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/platform_axes.h"
#include "platform/input/touch_axes.h"

namespace iron {

ScriptedInput::ScriptedInput(std::vector<InputAction> actions) {
    // Going through `add` sorts the actions by frame, whatever order they are given in, and drops
    // those with an impossible frame.
    for (auto& a : actions) add(std::move(a));
}

ScriptedInput& ScriptedInput::add(InputAction action) {
    if (action.frame < 0) {
        log::error("scripted input: an action cannot happen at frame " +
                   std::to_string(action.frame) + "; the first frame is 0");
        // A refused action is only logged; returning `*this` lets a chain of calls carry on.
        return *this;
    }
    // `frame_` is the frame the next poll will run, so an action for exactly that frame is still
    // accepted. After the first poll it is 1, and frame 0 is refused.
    if (action.frame < frame_) {
        log::error("scripted input: frame " + std::to_string(action.frame) +
                   " has passed already (now at " + std::to_string(frame_) + ")");
        return *this;
    }
    // The search starts at `next_`, so nothing lands among the actions already run. `upper_bound`
    // puts the new action behind those of the same frame, which therefore run in the order added:
    // with frames 2, 5, 5, 9 pending, another 5 goes just before the 9.
    auto at = std::upper_bound(actions_.begin() + long(next_), actions_.end(), action.frame,
                               [](int f, const InputAction& a) { return f < a.frame; });
    actions_.insert(at, std::move(action));
    return *this;
}

ScriptedInput& ScriptedInput::touchAxis(int frame, std::string axis, float value) {
    // The values here and in the helpers below are kind, frame, name, point, value and finger,
    // with empty or zero for those the kind does not use.
    return add({InputAction::Kind::TouchAxis, frame, std::move(axis), {}, value, 0});
}
ScriptedInput& ScriptedInput::platformAxis(int frame, std::string axis, float value) {
    return add({InputAction::Kind::PlatformAxis, frame, std::move(axis), {}, value, 0});
}
ScriptedInput& ScriptedInput::joystick(int frame, Vec2 deflection, std::string joystickObject) {
    // The object name may be empty, which means the first active joystick in the scene; the same
    // goes for `releaseJoystick`.
    return add({InputAction::Kind::Joystick, frame, std::move(joystickObject), deflection, 0, 0});
}
ScriptedInput& ScriptedInput::releaseJoystick(int frame, std::string joystickObject) {
    return add({InputAction::Kind::ReleaseJoystick, frame, std::move(joystickObject), {}, 0, 0});
}
ScriptedInput& ScriptedInput::pressAt(int frame, Vec2 screenPoint) {
    return add({InputAction::Kind::PressAt, frame, {}, screenPoint, 0, 0});
}
ScriptedInput& ScriptedInput::pressButton(int frame, std::string buttonObject) {
    return add({InputAction::Kind::PressButton, frame, std::move(buttonObject), {}, 0, 0});
}
ScriptedInput& ScriptedInput::touchDown(int frame, int finger, Vec2 screenPoint) {
    return add({InputAction::Kind::TouchDown, frame, {}, screenPoint, 0, finger});
}
ScriptedInput& ScriptedInput::touchMove(int frame, int finger, Vec2 screenPoint) {
    return add({InputAction::Kind::TouchMove, frame, {}, screenPoint, 0, finger});
}
ScriptedInput& ScriptedInput::touchUp(int frame, int finger) {
    return add({InputAction::Kind::TouchUp, frame, {}, {}, 0, finger});
}

void ScriptedInput::poll(InputContext& input) {
    // `next_` moves past each action as it is run, so none runs twice, and several actions for one
    // frame all run in the same poll.
    while (next_ < actions_.size() && actions_[next_].frame <= frame_)
        run(actions_[next_++], input);
    // Frames are counted by polls of this source, so frame 0 is its own first poll, not the
    // engine's first frame.
    ++frame_;
}

void ScriptedInput::run(const InputAction& a, InputContext& input) {
    using K = InputAction::Kind;
    // The results of the calls below are not used: a joystick or button that cannot be found
    // leaves an error line, and the script goes on.
    switch (a.kind) {
        case K::TouchAxis:
            // This sets the value before the smoothing, which `InputSystem::step` does after all
            // sources are polled.
            input.touchAxes().setAxisValue(a.name, a.value);
            break;
        case K::PlatformAxis:
            input.platformAxes().setAxis(a.name, a.value);
            break;
        case K::Joystick:
            input.setJoystick(a.point, a.name);
            break;
        case K::ReleaseJoystick:
            input.releaseJoystick(a.name);
            break;
        case K::PressAt:
            input.pressAt(a.point);
            break;
        case K::PressButton:
            input.pressButton(a.name);
            break;
        case K::TouchDown:
            // Finger ids are shared by all sources of one InputSystem, so a scripted finger with
            // an id another source is using first lifts that one.
            input.touchDown(a.finger, a.point);
            break;
        case K::TouchMove:
            input.touchMove(a.finger, a.point);
            break;
        case K::TouchUp:
            input.touchUp(a.finger);
            break;
    }
}

}  // namespace iron
