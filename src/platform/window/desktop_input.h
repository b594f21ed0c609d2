// DesktopInput: keyboard, mouse, touch and gamepad events turned into the game's input layers.
//
// Keys (the defaults of the key map, platform/input/key_map.h, which the player may rebind;
// also listed in the README and the F1 help):
//   W A S D            walk the robot (its on-screen joystick) and drive the tank
//   arrow keys         turn the robot's camera; drive the tank while no joystick is shown;
//                      move the focus over a menu's or a panel's buttons
//   Space / Left Ctrl  fire: presses the fire button; Space presses the focused button
//   Enter              presses the focused button
//   T / Tab            transform: presses the transformation button; Tab moves the focus
//   Esc                pause, and resume from the pause panel; back in the menus
//   F1 help, F11 fullscreen
// Mouse and fingers press interface widgets and hold the on-screen joystick where it is
// drawn; a drag anywhere else turns the camera; the mouse highlights the button it is over. A
// gamepad (plugged in at any time): left stick walks and drives, right stick turns the
// camera, A or the right trigger fires (A presses the focused button), Y transforms, B or
// Start pauses/resumes/goes back, the d-pad moves the focus.
//
// Every key and pad button that presses a button by name goes through the interface's one
// rule (UiSystem::tapPoint): only what a tap at that spot could reach, so nothing under a
// pause or end panel acts. While a panel covers the whole screen, the keys and sticks neither
// drive, walk nor turn the camera. Losing the window's focus (or the page being hidden)
// presses the battle's own "pause", when a tap could.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/input_source.h"
#include "platform/input/key_map.h"
#include "platform/ui/ui_system.h"

union SDL_Event;

namespace iron {

/// Which interface buttons the shortcut keys press: the first shown, interactable button
/// whose object has one of these names.
struct DeviceBindings {
    std::vector<std::string> fireButtons{"TankFireButton", "RoboFireBtn", "FireBtn"};
    std::vector<std::string> transformButtons{"TankToRobotBtn", "RobotToTankBtn"};
    // The game's buttons are named after the word they pass to their handler ("pause", "back").
    // Only one of "resume" and "pause" can be reached at a time (the pause panel covers the
    // pause button), so the one key toggles.
    std::vector<std::string> backButtons{"resume",  "pause", "back",    "PauseBtn",
                                         "BackBtn", "Back",  "CloseBtn"};
    /// What losing the focus presses: the battle's own pause.
    std::vector<std::string> pauseButtons{"pause", "PauseBtn"};
};

/// The tank's drive from keys or a gamepad: throttle and steering from -1 to 1.
struct DriveInput {
    float throttle = 0;
    float steering = 0;
    bool brake = false;
    bool operator==(const DriveInput&) const = default;
};

class DesktopInput : public InputSource {
public:
    explicit DesktopInput(DeviceBindings bindings = {});
    ~DesktopInput() override;

    /// Window size in points and drawable size in pixels, to turn event coordinates
    /// (points from the top-left) into screen pixels from the bottom-left.
    void setSurface(Vec2 windowPoints, Vec2 drawablePixels);
    /// Takes one event; nothing reaches the game before the next input step.
    void handle(const SDL_Event& event);
    void poll(InputContext& input) override;

    /// The drive the keys and sticks ask for now.
    DriveInput drive() const;
    /// Called in each input step with the drive (the app hands it to the tank's dashboard).
    std::function<void(const DriveInput&)> onDrive;
    std::function<void()> onToggleFullscreen;
    /// Something drawn over the game (a simulated ad) that takes taps first: return true when
    /// it took the tap. While `overlayBlocks` says so, the game gets no presses at all.
    std::function<bool(Vec2 point)> overlayTap;
    std::function<bool()> overlayBack;
    std::function<bool()> overlayBlocks;
    std::function<void()> onToggleHelp;
    /// The window gained (true) or lost (false) the focus; the runner pauses the sound meanwhile.
    std::function<void(bool)> onFocusChange;

    /// The window (or the page) lost the focus: what was held is let go and the battle's pause
    /// button is pressed when a tap could reach it. Desktop focus events and the browser's
    /// hidden page both come here; a second loss before a gain does nothing more.
    void focusLost();
    void focusGained();

  private:
    struct Action {
        enum Kind { Down, Move, Up, Press, LetGoOfAll, Focus } kind;
        int finger = 0;
        Vec2 point;
        const std::vector<std::string>* buttons = nullptr;
        /// What a Press does when no button of its names can be reached: Enter's confirm (the
        /// focused or lone button, else the focus shows), Space's and A's (only the focused or
        /// lone button), a Tab's move of the focus.
        enum Otherwise { Nothing, Confirm, PressFocused, MoveFocus } otherwise = Nothing;
        FocusMove move = FocusMove::Next;
    };
    void press(const std::vector<std::string>& names, Action::Otherwise otherwise = Action::Nothing,
               FocusMove move = FocusMove::Next);
    void focus(FocusMove move);
    /// Esc, Start and B: pause, resume, back (the browser's back comes as an Esc key).
    void back();
    void stickFocus(Vec2 before, Vec2 now);
    Vec2 toScreen(float x, float y) const;
    Vec2 keyWalk() const;
    /// A key that means `action` is held.
    bool key(KeyAction action) const;

    DeviceBindings bindings_;
    Vec2 windowPoints_{1280, 720};
    Vec2 drawablePixels_{1280, 720};
    std::map<int, bool> keys_;
    std::vector<Action> actions_;
    // A finger or the mouse dragging the camera: its last point; the drag this frame.
    std::map<int, Vec2> cameraDrags_;
    Vec2 dragThisFrame_;
    Vec2 leftStick_, rightStick_;
    float rightTrigger_ = 0;
    bool triggerHeld_ = false;
    std::map<int, void*> pads_;
    bool joystickShown_ = false;
    bool walkingByKeys_ = false;
    std::set<int> stickFingers_;  // fingers (or the mouse) holding the on-screen joystick
    std::optional<Vec2> hover_;   // the mouse pointer, while it is over the window
    bool hasFocus_ = true;
};

}  // namespace iron
