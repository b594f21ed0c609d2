// ScriptedInput: a timeline of input actions, frame by frame (tests, the bot, replays).
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_source.h"

namespace iron {

struct InputAction {
    enum class Kind {
        TouchAxis,
        PlatformAxis,
        Joystick,
        ReleaseJoystick,
        PressAt,
        PressButton,
        TouchDown,
        TouchMove,
        TouchUp
    };
    Kind kind = Kind::PressAt;
    /// Frames counted from the source's first poll, which is frame 0.
    int frame = 0;
    std::string name;  // axis, joystick object or button
    Vec2 point;        // screen point or joystick deflection
    float value = 0;   // axis value
    int finger = 0;
};

class ScriptedInput : public InputSource {
  public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<InputAction> actions);

    /// Sets a touch axis's raw value (it stays until set again).
    ScriptedInput& touchAxis(int frame, std::string axis, float value);
    ScriptedInput& platformAxis(int frame, std::string axis, float value);
    /// Holds the joystick at `deflection` (in radii) until released or set again.
    ScriptedInput& joystick(int frame, Vec2 deflection, std::string joystickObject = {});
    ScriptedInput& releaseJoystick(int frame, std::string joystickObject = {});
    ScriptedInput& pressAt(int frame, Vec2 screenPoint);
    ScriptedInput& pressButton(int frame, std::string buttonObject);
    ScriptedInput& touchDown(int frame, int finger, Vec2 screenPoint);
    ScriptedInput& touchMove(int frame, int finger, Vec2 screenPoint);
    ScriptedInput& touchUp(int frame, int finger);
    /// Adds one action; one with a negative frame is refused with an error line. Actions
    /// of one frame run in the order they were added.
    ScriptedInput& add(InputAction action);

    void poll(InputContext& input) override;
    /// Frames polled so far.
    int framesPolled() const { return frame_; }
    /// Every action has run.
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<InputAction>& actions() const { return actions_; }

  private:
    void run(const InputAction& a, InputContext& input);
    std::vector<InputAction> actions_;  // kept sorted by frame, stable
    size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace iron
