// InputSource: anything that feeds the game's input once a frame, and what it may do then.
//
// Sources now: ScriptedInput (tests, the bot, replays) and, in the window, the device input
// (keyboard, mouse, fingers, gamepads).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/handle.h"

namespace iron {

class Joystick;
class PlatformAxes;
class Scene;
class TouchAxes;

/// What a source can do to the game during the input step.
class InputContext {
  public:
    /// The running scene, or null before the first one.
    Scene* scene() const;
    TouchAxes& touchAxes();
    PlatformAxes& platformAxes();

    /// A finger came down at `point` (screen pixels from the bottom-left). Each finger is
    /// followed by its id until it lifts, so several act at once (the thumb on the joystick,
    /// another on FIRE): a shown joystick under it takes the finger and follows it; otherwise
    /// it presses the interface there, and a button it lands on stays held while the finger
    /// stays on it (UiSystem::touchDown). The mouse counts as one more finger.
    void touchDown(int finger, Vec2 point);
    void touchMove(int finger, Vec2 point);
    void touchUp(int finger);
    /// A tap on the interface at `point`; false when it hits nothing that acts.
    bool pressAt(Vec2 point);
    /// A press of the button whose object is called `nameOrPath` (a path from the scene root
    /// when it starts with '/'), the first shown one in scene order. False, with an error
    /// line, when there is none or a tap could not reach it (not interactable, or a blocking
    /// panel over it).
    bool pressButton(std::string_view nameOrPath);
    /// A key's press of a button by name: the first button a tap could reach whose object has
    /// one of `names`, tried in that order. False, quietly, when none can be reached: a key
    /// does nothing under a panel that would stop a finger.
    bool pressReachable(const std::vector<std::string>& names);
    /// The first active joystick in scene order (on an object of that name, when given).
    Joystick* joystick(std::string_view objectName = {});
    /// Sets the deflection of that joystick; false, with an error line, when there is none.
    bool setJoystick(Vec2 deflection, std::string_view objectName = {});
    void releaseJoystick(std::string_view objectName = {});
    /// Lets go of every finger (a new scene, a source removed).
    void releaseAllFingers();

  private:
    std::map<int, Ref<Joystick>> fingers_;
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    /// Called once a frame in the input step, before the axes are smoothed and the queued
    /// interface presses run.
    virtual void poll(InputContext& input) = 0;
};

}  // namespace iron
