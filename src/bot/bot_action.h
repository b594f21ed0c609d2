// BotAction: one thing a player does with the controls in a frame, as the bot and replays use it.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace iron {

class InputContext;

/// What a thumb does on a phone, in the game's input layers:
///   Press    a tap at a screen point (pixels from the bottom-left); `label` names the
///            button the bot meant, for people reading a recording
///   Stick    the on-screen joystick held at a deflection (x right, y forward, radii)
///   Release  the joystick let go
///   Look     the camera drag: the raw touch axes "Horizontal" (x) and "Vertical" (y)
///   Drive    the tank's on-screen drive controls: throttle and steering -1..1, brake 0..1
struct BotAction {
    enum class Kind { Press, Stick, Release, Look, Drive };
    Kind kind = Kind::Press;
    Vec2 point;  // Press: screen point; Stick: deflection; Look: axes
    float throttle = 0, steering = 0, brake = 0;
    std::string label;

    static BotAction press(Vec2 at, std::string label = {}) {
        return {Kind::Press, at, 0, 0, 0, std::move(label)};
    }
    static BotAction stick(Vec2 deflection) { return {Kind::Stick, deflection, 0, 0, 0, {}}; }
    static BotAction release() { return {Kind::Release, {}, 0, 0, 0, {}}; }
    static BotAction look(Vec2 axes) { return {Kind::Look, axes, 0, 0, 0, {}}; }
    static BotAction drive(float throttle, float steering, float brake) {
        return {Kind::Drive, {}, throttle, steering, brake, {}};
    }
};

/// Does `action` through the input layers: the tap, the joystick and the touch axes through
/// `input`, the drive through the player's dashboard (as the desktop's keys do). A drive
/// without a dashboard on screen does nothing.
void applyAction(const BotAction& action, InputContext& input);

/// "press", "stick", "release", "look", "drive".
const char* actionKindName(BotAction::Kind kind);

}  // namespace iron
