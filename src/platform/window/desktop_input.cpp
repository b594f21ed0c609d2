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
static_assert(keycode::W == SDLK_w && keycode::A == SDLK_a && keycode::S == SDLK_s &&
              keycode::D == SDLK_d && keycode::B == SDLK_b && keycode::T == SDLK_t);
static_assert(keycode::F1 == SDLK_F1 && keycode::F11 == SDLK_F11);
static_assert(keycode::Left == SDLK_LEFT && keycode::Right == SDLK_RIGHT &&
              keycode::Up == SDLK_UP && keycode::Down == SDLK_DOWN);
static_assert(keycode::LeftCtrl == SDLK_LCTRL && keycode::LeftShift == SDLK_LSHIFT);

constexpr int kMouseFinger = -1;
constexpr float kStickDeadZone = 0.15f;

float stickValue(Sint16 raw) {
    float v = float(raw) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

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

void DesktopInput::setSurface(Vec2 windowPoints, Vec2 drawablePixels) {
    if (windowPoints.x > 0 && windowPoints.y > 0) windowPoints_ = windowPoints;
    if (drawablePixels.x > 0 && drawablePixels.y > 0) drawablePixels_ = drawablePixels;
}

Vec2 DesktopInput::toScreen(float x, float y) const {
    float sx = drawablePixels_.x / windowPoints_.x;
    float sy = drawablePixels_.y / windowPoints_.y;
    return {x * sx, drawablePixels_.y - y * sy};
}

bool DesktopInput::key(KeyAction action) const {
    for (int32_t code : KeyMap::shared().keysOf(action)) {
        auto it = keys_.find(code);
        if (it != keys_.end() && it->second) return true;
    }
    return false;
}

Vec2 DesktopInput::keyWalk() const {
    Vec2 v{float(key(KeyAction::WalkRight)) - float(key(KeyAction::WalkLeft)),
           float(key(KeyAction::WalkForward)) - float(key(KeyAction::WalkBack))};
    return v;
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            // A key the settings screen waits for is taken for its rebinding and means nothing
            // else, neither now nor while it is held.
            if (down && !e.key.repeat && KeyMap::shared().offerKey(int32_t(k))) break;
            keys_[k] = down;
            if (!down || e.key.repeat) break;
            std::optional<KeyAction> action = KeyMap::shared().actionOf(int32_t(k));
            if (!action) break;
            if (*action == KeyAction::Fire)
                actions_.push_back({Action::Press, 0, {}, &bindings_.fireButtons});
            else if (*action == KeyAction::Transform)
                actions_.push_back({Action::Press, 0, {}, &bindings_.transformButtons});
            else if (*action == KeyAction::Pause)
                actions_.push_back({Action::Press, 0, {}, &bindings_.backButtons});
            else if (*action == KeyAction::Fullscreen && onToggleFullscreen)
                onToggleFullscreen();
            else if (*action == KeyAction::Help && onToggleHelp)
                onToggleHelp();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                actions_.push_back({Action::Down, kMouseFinger, toScreen(float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                actions_.push_back({Action::Move, kMouseFinger, toScreen(float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                actions_.push_back({Action::Up, kMouseFinger, {}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window.
            Vec2 p = toScreen(e.tfinger.x * windowPoints_.x, e.tfinger.y * windowPoints_.y);
            int finger = int(e.tfinger.fingerId & 0x7fffffff);
            Action::Kind kind = e.type == SDL_FINGERDOWN ? Action::Down
                                : e.type == SDL_FINGERUP ? Action::Up
                                                         : Action::Move;
            actions_.push_back({kind, finger, p});
            break;
        }
        case SDL_WINDOWEVENT:
            // The window lost the keyboard and the fingers (another app, a notification): what
            // was held is let go, so the tank does not drive on by itself.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                actions_.push_back({Action::LetGoOfAll, 0, {}});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_IsGameController(e.cdevice.which)) {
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
            leftStick_ = rightStick_ = Vec2();
            rightTrigger_ = 0;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float v = stickValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = -v; break;  // stick up is negative
                case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    rightTrigger_ = std::max(0.0f, v);
                    bool held = rightTrigger_ > 0.5f;
                    if (held && !triggerHeld_) actions_.push_back({Action::Press, 0, {}, &bindings_.fireButtons});
                    triggerHeld_ = held;
                    break;
                }
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: actions_.push_back({Action::Press, 0, {}, &bindings_.fireButtons}); break;
                case SDL_CONTROLLER_BUTTON_Y: actions_.push_back({Action::Press, 0, {}, &bindings_.transformButtons}); break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START: actions_.push_back({Action::Press, 0, {}, &bindings_.backButtons}); break;
                default: break;
            }
            break;
        default: break;
    }
}

DriveInput DesktopInput::drive() const {
    Vec2 v = keyWalk();
    if (!joystickShown_) {
        v.x += float(key(KeyAction::LookRight)) - float(key(KeyAction::LookLeft));
        v.y += float(key(KeyAction::LookUp)) - float(key(KeyAction::LookDown));
    }
    v = v + leftStick_;
    DriveInput d;
    d.throttle = std::clamp(v.y, -1.0f, 1.0f);
    d.steering = std::clamp(v.x, -1.0f, 1.0f);
    d.brake = key(KeyAction::Brake);
    return d;
}

void DesktopInput::pressFirstShown(InputContext& input, const std::vector<std::string>& names) {
    Scene* scene = input.scene();
    if (!scene) return;
    UiSystem& ui = scene->service<UiSystem>();
    for (const auto& name : names) {
        SceneObject* o = scene->find(name);
        if (!o) continue;
        auto* b = o->get<Button>();
        if (b && b->interactable && UiSystem::isShown(*b)) {
            ui.pressButton(*b);
            return;
        }
    }
}

void DesktopInput::poll(InputContext& input) {
    for (const Action& a : actions_) {
        bool blocked = overlayBlocks && overlayBlocks();
        // A finger that lifts while something covers the game still lets go of what it held.
        if (blocked && a.kind != Action::Up && a.kind != Action::LetGoOfAll) {
            if (a.kind == Action::Down && overlayTap) overlayTap(a.point);
            else if (a.kind == Action::Press && a.buttons == &bindings_.backButtons && overlayBack) overlayBack();
            continue;
        }
        switch (a.kind) {
            case Action::Down: {
                // Anywhere off the widgets and the joystick drags the camera.
                Scene* scene = input.scene();
                bool onWidget = scene && scene->service<UiSystem>().widgetAt(a.point) != nullptr;
                Joystick* stick = input.joystick();
                std::optional<ScreenRect> stickRect;
                if (stick) stickRect = screenRectOf(stick->object(), drawablePixels_);
                bool onStick = stickRect && stickRect->contains(a.point);
                if (!onStick && !onWidget) {
                    cameraDrags_[a.finger] = a.point;
                } else {
                    if (onStick) stickFingers_.insert(a.finger);
                    input.touchDown(a.finger, a.point);
                }
                break;
            }
            case Action::Move: {
                auto it = cameraDrags_.find(a.finger);
                if (it != cameraDrags_.end()) {
                    dragThisFrame_ = dragThisFrame_ + (a.point - it->second);
                    it->second = a.point;
                } else {
                    input.touchMove(a.finger, a.point);
                }
                break;
            }
            case Action::Up:
                stickFingers_.erase(a.finger);
                if (!cameraDrags_.erase(a.finger)) input.touchUp(a.finger);
                break;
            case Action::Press:
                if (a.buttons) pressFirstShown(input, *a.buttons);
                break;
            case Action::LetGoOfAll:
                input.releaseAllFingers();
                cameraDrags_.clear();
                stickFingers_.clear();
                keys_.clear();
                break;
        }
    }
    actions_.clear();

    // The robot's joystick follows the walking keys and the left stick while it is shown.
    Joystick* stick = input.joystick();
    joystickShown_ = stick != nullptr;
    Vec2 walk = keyWalk() + leftStick_;
    if (stick && stickFingers_.empty()) {
        if (walk.lengthSq() > 0) {
            if (walk.lengthSq() > 1) walk = walk * (1.0f / walk.length());
            stick->setDeflection(walk);
            walkingByKeys_ = true;
        } else if (walkingByKeys_) {
            stick->release();
            walkingByKeys_ = false;
        }
    }

    // Camera axes: arrow keys and the right stick turn at a steady rate; a drag turns by how
    // far it went.
    Vec2 look{float(key(KeyAction::LookRight)) - float(key(KeyAction::LookLeft)),
              float(key(KeyAction::LookUp)) - float(key(KeyAction::LookDown))};
    look = look + rightStick_;
    lookDrag().set(dragThisFrame_);
    dragThisFrame_ = Vec2();
    input.touchAxes().setAxisValue("Horizontal", std::clamp(look.x, -1.0f, 1.0f));
    input.touchAxes().setAxisValue("Vertical", std::clamp(look.y, -1.0f, 1.0f));

    if (onDrive) onDrive(drive());
}

}  // namespace iron
