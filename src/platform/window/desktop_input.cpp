// Turning SDL events into joystick deflections, camera axes, presses and the tank's drive.
#include "platform/window/desktop_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/scene.h"
#include "platform/input/joystick.h"
#include "platform/input/key_map.h"
#include "platform/input/look_drag.h"
#include "platform/input/touch_axes.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

namespace iron {

namespace {

// The key map keeps SDL's codes; these are the ones its defaults name.
static_assert(keycode::Tab == SDLK_TAB && keycode::Escape == SDLK_ESCAPE &&
              keycode::Space == SDLK_SPACE);
// handle() passes SDL's codes to the key map with a plain cast, so a constant that drifted from
// SDL's value would leave its default key dead. These checks stop the build instead.
static_assert(keycode::W == SDLK_w && keycode::A == SDLK_a && keycode::S == SDLK_s &&
              keycode::D == SDLK_d && keycode::B == SDLK_b && keycode::T == SDLK_t);
static_assert(keycode::F1 == SDLK_F1 && keycode::F11 == SDLK_F11);
static_assert(keycode::Left == SDLK_LEFT && keycode::Right == SDLK_RIGHT &&
              keycode::Up == SDLK_UP && keycode::Down == SDLK_DOWN);
static_assert(keycode::LeftCtrl == SDLK_LCTRL && keycode::LeftShift == SDLK_LSHIFT);

// Touch ids are masked to 31 bits in handle() and so are zero or more; -1 can't collide with one.
constexpr int kMouseFinger = -1;
// Lives at namespace scope because a queued press keeps a pointer to its list until poll() runs.
const std::vector<std::string> kNoButtons;
constexpr float kStickDeadZone = 0.15f;

// Maps the raw axis to -1..1. 16384 gives about 0.5; 4000 gives 0.12, inside the dead zone, and
// becomes 0. The lowest raw value, -32768, falls just past -1, hence the clamp. Values outside the
// dead zone are not rescaled, so the output starts at 0.15 rather than near 0.
float stickValue(Sint16 raw) {
    float v = float(raw) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// The namer captures nothing, so it stays valid in the shared key map after this object is gone.
DesktopInput::DesktopInput(DeviceBindings bindings) : bindings_(std::move(bindings)) {
    KeyMap::shared().keyNamer = [](int32_t key) -> std::string {
        const char* name = SDL_GetKeyName(SDL_Keycode(key));
        return name ? name : "";
    };
}

DesktopInput::~DesktopInput() {
    for (auto& [id, pad] : pads_)
        if (pad) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

// A pair with a zero or negative side is ignored and the last good size kept, because toScreen()
// divides by the window size.
void DesktopInput::setSurface(Vec2 windowPoints, Vec2 drawablePixels) {
    if (windowPoints.x > 0 && windowPoints.y > 0) windowPoints_ = windowPoints;
    if (drawablePixels.x > 0 && drawablePixels.y > 0) drawablePixels_ = drawablePixels;
}

// Converts window points, with y down from the top, to drawable pixels with y up from the bottom.
// With a window of 800 by 600 points on 1600 by 1200 pixels, (100, 50) becomes (200, 1100).
Vec2 DesktopInput::toScreen(float x, float y) const {
    float sx = drawablePixels_.x / windowPoints_.x;
    float sy = drawablePixels_.y / windowPoints_.y;
    return {x * sx, drawablePixels_.y - y * sy};
}

// True while at least one of the keys bound to the action is held. Changing the bindings takes
// effect at once, since held keys are stored by code and not by action.
bool DesktopInput::key(KeyAction action) const {
    for (int32_t code : KeyMap::shared().keysOf(action)) {
        auto it = keys_.find(code);
        if (it != keys_.end() && it->second) return true;
    }
    return false;
}

// Opposite keys cancel out. Two neighbouring ones give (1, 1), longer than 1; poll() shortens that
// for the joystick, and drive() clamps each axis.
Vec2 DesktopInput::keyWalk() const {
    Vec2 v{float(key(KeyAction::WalkRight)) - float(key(KeyAction::WalkLeft)),
           float(key(KeyAction::WalkForward)) - float(key(KeyAction::WalkBack))};
    return v;
}

// Stores the address of names, not a copy, so the list must outlive the queue: pass a member of
// bindings_ or kNoButtons, not a temporary. poll() also compares this address with that of the
// back buttons to recognise a back press.
void DesktopInput::press(const std::vector<std::string>& names, Action::Otherwise otherwise,
                         FocusMove move) {
    Action a{Action::Press, 0, {}, &names};
    a.otherwise = otherwise;
    a.move = move;
    actions_.push_back(a);
}

void DesktopInput::focus(FocusMove move) {
    Action a{Action::Focus, 0, {}};
    a.move = move;
    actions_.push_back(a);
}

void DesktopInput::stickFocus(Vec2 before, Vec2 now) {
    // A stick pushed past half way moves the focus once, as a d-pad press would.
    constexpr float kPush = 0.5f;
    // Compares the stick before and after one event, so just the crossing counts: 0.4 to 0.6 moves
    // the focus right, 0.6 to 0.9 does nothing more. The stick has to come back to 0.5 or less
    // before it can move the focus that way again.
    if (now.x > kPush && before.x <= kPush) focus(FocusMove::Right);
    if (now.x < -kPush && before.x >= -kPush) focus(FocusMove::Left);
    if (now.y > kPush && before.y <= kPush) focus(FocusMove::Up);
    if (now.y < -kPush && before.y >= -kPush) focus(FocusMove::Down);
}

void DesktopInput::focusLost() {
    // Repeated loss events count once, so the pause buttons are not pressed a second time.
    if (!hasFocus_) return;
    hasFocus_ = false;
    // Queued ahead of the pause press, and poll() keeps that order: fingers and keys are let go
    // first, then the pause is asked for.
    actions_.push_back({Action::LetGoOfAll, 0, {}});
    press(bindings_.pauseButtons);
    if (onFocusChange) onFocusChange(false);
}

void DesktopInput::focusGained() {
    if (hasFocus_) return;
    hasFocus_ = true;
    if (onFocusChange) onFocusChange(true);
}

void DesktopInput::back() {
    press(bindings_.backButtons);
}

// Records input and leaves the scene alone; presses, touches and focus moves wait in actions_ for
// poll(). Held keys, sticks and hover are updated here at once, so a walking key pressed and
// released between two polls moves nothing, while a fire key tapped as briefly still has its press
// in the queue.
void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            // A key the settings screen waits for is taken for its rebinding and means nothing
            // else, neither now nor while it is held.
            if (down && !e.key.repeat && KeyMap::shared().offerKey(int32_t(k))) break;
            // Recorded before the early exits below, because walking, looking and braking have no
            // branch here: key() reads them from this map while they are held.
            keys_[k] = down;
            if (!down) break;
            // The arrows move the focus whatever else they are bound to; held, they walk it on
            // like a held key types on.
            if (k == SDLK_UP)
                focus(FocusMove::Up);
            else if (k == SDLK_DOWN)
                focus(FocusMove::Down);
            else if (k == SDLK_LEFT)
                focus(FocusMove::Left);
            else if (k == SDLK_RIGHT)
                focus(FocusMove::Right);
            // Auto-repeat ends here, so firing, transforming, pausing and the toggles happen once
            // per physical press.
            if (e.key.repeat) break;
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                press(kNoButtons, Action::Confirm);
                break;
            }
            std::optional<KeyAction> action = KeyMap::shared().actionOf(int32_t(k));
            if (!action) break;
            const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            if (*action == KeyAction::Fire)
                // Space also presses the focused button where there is no fire button to reach.
                press(bindings_.fireButtons,
                      k == SDLK_SPACE ? Action::PressFocused : Action::Nothing);
            else if (*action == KeyAction::Transform)
                // Tab moves the focus where there is nothing to transform.
                press(bindings_.transformButtons,
                      k == SDLK_TAB ? Action::MoveFocus : Action::Nothing,
                      shift ? FocusMove::Previous : FocusMove::Next);
            else if (*action == KeyAction::Pause)
                back();
            else if (*action == KeyAction::Fullscreen && onToggleFullscreen)
                onToggleFullscreen();
            else if (*action == KeyAction::Help && onToggleHelp)
                onToggleHelp();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. The finger cases
            // already handle those, and taking both would start two touches for one finger.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                actions_.push_back({Action::Down, kMouseFinger, toScreen(float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            hover_ = toScreen(float(e.motion.x), float(e.motion.y));
            // Without the left button held, motion changes the hover and queues nothing.
            if (e.motion.state & SDL_BUTTON_LMASK)
                actions_.push_back({Action::Move, kMouseFinger, toScreen(float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            // Carries no point, because poll() ends a touch by its finger alone.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                actions_.push_back({Action::Up, kMouseFinger, {}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window.
            Vec2 p = toScreen(e.tfinger.x * windowPoints_.x, e.tfinger.y * windowPoints_.y);
            // Keeps the low 31 bits of SDL's 64-bit id, which fit a non-negative int.
            int finger = int(e.tfinger.fingerId & 0x7fffffff);
            Action::Kind kind = e.type == SDL_FINGERDOWN ? Action::Down
                                : e.type == SDL_FINGERUP ? Action::Up
                                                         : Action::Move;
            actions_.push_back({kind, finger, p});
            hover_.reset();  // a finger has no hover
            break;
        }
        case SDL_WINDOWEVENT:
            // The window lost the keyboard and the fingers (another app, a notification): what
            // was held is let go, so the tank does not drive on by itself, and a battle pauses.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                focusLost();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focusGained();
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                hover_.reset();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_IsGameController(e.cdevice.which)) {
                // In this event which is a device index, while the removal event carries an
                // instance id. Pads are therefore stored under the instance id, so that the
                // removal can find them.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                if (it->second) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
            }
            // A pad that is gone sends no more axis events, so without this its last deflection
            // would go on steering.
            leftStick_ = rightStick_ = Vec2();
            rightTrigger_ = 0;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float v = stickValue(e.caxis.value);
            // Taken before the update so stickFocus() can see the crossing. For an axis other than
            // the left stick's the two values are equal and no focus moves.
            const Vec2 before = leftStick_;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = -v; break;  // stick up is negative
                case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    rightTrigger_ = std::max(0.0f, v);
                    bool held = rightTrigger_ > 0.5f;
                    // One press per pull: 0.4 to 0.6 fires, 0.6 to 0.8 does not, and falling to
                    // 0.5 or less makes the trigger ready again.
                    if (held && !triggerHeld_) press(bindings_.fireButtons);
                    triggerHeld_ = held;
                    break;
                }
                default: break;
            }
            stickFocus(before, leftStick_);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    // Behaves as Space does, pressing the focused button where no fire button can
                    // be reached.
                    press(bindings_.fireButtons, Action::PressFocused);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    press(bindings_.transformButtons);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    back();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    focus(FocusMove::Up);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    focus(FocusMove::Down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    focus(FocusMove::Left);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    focus(FocusMove::Right);
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

DriveInput DesktopInput::drive() const {
    Vec2 v = keyWalk();
    // With no joystick shown, the look keys steer the tank as well as turning the camera. The flag
    // comes from the latest poll(), which sets it before calling here.
    if (!joystickShown_) {
        v.x += float(key(KeyAction::LookRight)) - float(key(KeyAction::LookLeft));
        v.y += float(key(KeyAction::LookUp)) - float(key(KeyAction::LookDown));
    }
    v = v + leftStick_;
    DriveInput d;
    // Keys and stick add up, so W with the stick half forward makes 1.5 and is cut to 1.
    d.throttle = std::clamp(v.y, -1.0f, 1.0f);
    d.steering = std::clamp(v.x, -1.0f, 1.0f);
    d.brake = key(KeyAction::Brake);
    return d;
}

// Works in two stages: the queued actions in the order they arrived, then the steady state of keys
// and sticks. A release of everything in the queue therefore already counts when walking, looking
// and driving are worked out below.
void DesktopInput::poll(InputContext& input) {
    Scene* scene = input.scene();
    // The callbacks and buttons run from this loop must not call handle(), back() or focusLost():
    // they append to actions_, which can invalidate the iteration.
    for (const Action& a : actions_) {
        // Asked afresh for each action, since an earlier one in the same queue may have opened or
        // closed the overlay.
        bool blocked = overlayBlocks && overlayBlocks();
        // A finger that lifts while something covers the game still lets go of what it held.
        if (blocked && a.kind != Action::Up && a.kind != Action::LetGoOfAll) {
            // Under an overlay a touch goes to overlayTap and a back press to overlayBack; other
            // presses, moves and focus steps are dropped. The pause press queued by focusLost()
            // uses a different list, so it is not mistaken for back.
            if (a.kind == Action::Down && overlayTap) overlayTap(a.point);
            else if (a.kind == Action::Press && a.buttons == &bindings_.backButtons && overlayBack) overlayBack();
            continue;
        }
        switch (a.kind) {
            case Action::Down: {
                // Anywhere off the widgets, the joystick and the panels drags the camera.
                UiSystem::Hit hit;
                if (scene) hit = scene->service<UiSystem>().hitAt(a.point);
                Joystick* stick = input.joystick();
                std::optional<ScreenRect> stickRect;
                if (stick) stickRect = screenRectOf(stick->object(), drawablePixels_);
                // The stick's rectangle is not enough: something lying above it at this point
                // takes the touch instead.
                bool onStick = stickRect && stickRect->contains(a.point) &&
                               !scene->service<UiSystem>().blockedAbove(stick->object(), a.point);
                // The role is chosen when the finger goes down and kept until it lifts. A camera
                // drag that slides over a button doesn't press it, and a finger that began on a
                // widget doesn't start turning the camera.
                if (!onStick && !hit.widget && !hit.blocked) {
                    cameraDrags_[a.finger] = a.point;
                } else {
                    // Remembered so that keys and the left stick leave the joystick alone while a
                    // finger holds it.
                    if (onStick) stickFingers_.insert(a.finger);
                    input.touchDown(a.finger, a.point);
                }
                break;
            }
            case Action::Move: {
                auto it = cameraDrags_.find(a.finger);
                if (it != cameraDrags_.end()) {
                    // Several moves can arrive in one frame, so the steps are summed: from x 100
                    // to 110 to 125 adds 10 and 15, 25 in all.
                    dragThisFrame_ = dragThisFrame_ + (a.point - it->second);
                    it->second = a.point;
                } else {
                    input.touchMove(a.finger, a.point);
                }
                break;
            }
            case Action::Up:
                stickFingers_.erase(a.finger);
                // erase() returns 0 when the finger was not dragging the camera; in that case the
                // lift goes to the input context, which handles the other touches.
                if (!cameraDrags_.erase(a.finger)) input.touchUp(a.finger);
                break;
            case Action::Press:
                // The fallbacks below are for when none of the named buttons could be pressed.
                if (a.buttons && input.pressReachable(*a.buttons)) break;
                if (!scene || a.otherwise == Action::Nothing) break;
                // Tab asks for a focus move; Enter and Space both press the focused button, and
                // the flag passed on is true for Enter alone.
                if (a.otherwise == Action::MoveFocus)
                    scene->service<UiSystem>().moveFocus(a.move);
                else
                    scene->service<UiSystem>().pressFocused(a.otherwise == Action::Confirm);
                break;
            case Action::Focus:
                if (scene) scene->service<UiSystem>().moveFocus(a.move);
                break;
            case Action::LetGoOfAll:
                // Clears the records kept here along with the context's fingers. A camera drag or
                // held key left behind would carry on after the focus returns, as its release may
                // have gone to another window.
                input.releaseAllFingers();
                cameraDrags_.clear();
                stickFingers_.clear();
                keys_.clear();
                break;
        }
    }
    actions_.clear();
    // Passed on even when empty, which is the case after a touch or once the mouse has left the
    // window.
    if (scene) scene->service<UiSystem>().hoverAt(hover_);

    // Under a panel over the whole screen (paused, a battle's end) the keys and sticks steer
    // nothing: the joystick lets go, the camera holds still, the tank gets no drive.
    const bool covered = scene && scene->service<UiSystem>().covered();

    // The robot's joystick follows the walking keys and the left stick while it is shown.
    Joystick* stick = input.joystick();
    // Set before drive() runs at the end, which uses it to decide whether the look keys steer.
    joystickShown_ = stick != nullptr;
    Vec2 walk = covered ? Vec2() : keyWalk() + leftStick_;
    if (stick && stickFingers_.empty()) {
        if (walk.lengthSq() > 0) {
            // Shortens the vector to length 1 and keeps its direction: W and D together, (1, 1),
            // become about (0.71, 0.71). A gentler push such as (0.5, 0) passes unchanged, so the
            // stick still controls the speed.
            if (walk.lengthSq() > 1) walk = walk * (1.0f / walk.length());
            stick->setDeflection(walk);
            walkingByKeys_ = true;
        } else if (walkingByKeys_) {
            // Released once, and only if the keys or the stick had deflected it. Being covered
            // makes walk zero, so opening a full-screen panel lets go in this way too.
            stick->release();
            walkingByKeys_ = false;
        }
    }

    // Camera axes: arrow keys and the right stick turn at a steady rate; a drag turns by how
    // far it went.
    Vec2 look{float(key(KeyAction::LookRight)) - float(key(KeyAction::LookLeft)),
              float(key(KeyAction::LookUp)) - float(key(KeyAction::LookDown))};
    look = covered ? Vec2() : look + rightStick_;
    // Handed over on every poll, zero included, and then cleared, so the same movement isn't
    // counted in two frames.
    lookDrag().set(dragThisFrame_);
    dragThisFrame_ = Vec2();
    // A held look key plus a right stick at 0.4 makes 1.4, which is cut to 1.
    input.touchAxes().setAxisValue("Horizontal", std::clamp(look.x, -1.0f, 1.0f));
    input.touchAxes().setAxisValue("Vertical", std::clamp(look.y, -1.0f, 1.0f));

    // Called on every poll while it is set, also with nothing held. Under a covering panel it gets
    // an empty DriveInput rather than no call, so the last throttle does not stay in force.
    if (onDrive) onDrive(covered ? DriveInput{} : drive());
}

}  // namespace iron
