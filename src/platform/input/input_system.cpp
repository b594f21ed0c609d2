// InputSystem and the context its sources act through: touches, taps, named buttons, joysticks.
#include "platform/input/input_system.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/component_roster.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/joystick.h"
#include "platform/input/platform_axes.h"
#include "platform/input/touch_axes.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace iron {

// ---- InputContext

Scene* InputContext::scene() const {
    // The engine and scene are looked up anew on every call, so input follows a scene change, and
    // each action that needs a scene does nothing when there is none.
    Engine* e = Engine::currentOrNull();
    return e ? e->scene() : nullptr;
}

TouchAxes& InputContext::touchAxes() {
    return iron::touchAxes();
}
PlatformAxes& InputContext::platformAxes() {
    return iron::platformAxes();
}

// Active joysticks get the first claim on the finger, and only if none takes it does the interface
// see the touch.
void InputContext::touchDown(int finger, Vec2 point) {
    Scene* s = scene();
    if (!s) return;
    // Without this, a stick the finger still held would stay held once its entry in `fingers_` was
    // overwritten, and the same stick could not be taken again, since held sticks are passed over
    // below.
    touchUp(finger);  // a finger that comes down again has lifted first
    Joystick* taken = nullptr;
    UiSystem& ui = s->service<UiSystem>();
    s->forEachObject([&](SceneObject& o) {
        // The first stick in scene order wins; later objects are still visited but skipped.
        // `j->touchDown` must stay last in the condition below because it takes hold of the stick
        // when it succeeds.
        if (taken || !o.isActive()) return;
        // A panel over the joystick takes the finger, as it does from the buttons under it.
        if (auto* j = o.get<Joystick>();
            j && !j->isHeld() && !ui.blockedAbove(o, point) && j->touchDown(point))
            taken = j;
    });
    // Only fingers on a stick get an entry in `fingers_`. `touchMove` and `touchUp` treat a finger
    // without one as belonging to the interface.
    if (taken) {
        fingers_[finger] = Ref<Joystick>(taken);
        return;
    }
    ui.touchDown(finger, point);
}

void InputContext::touchMove(int finger, Vec2 point) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        // When the stick no longer exists the move is dropped, not passed on: a touch that began
        // on a stick does not become an interface touch halfway.
        if (Joystick* j = it->second.get()) j->touchMove(point);
        return;
    }
    if (Scene* s = scene()) s->service<UiSystem>().touchMove(finger, point);
}

void InputContext::touchUp(int finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        if (Joystick* j = it->second.get()) j->touchUp();
        // The entry goes even if its stick is gone, so the finger's next touch starts afresh.
        fingers_.erase(it);
        return;
    }
    if (Scene* s = scene()) s->service<UiSystem>().touchUp(finger);
}

void InputContext::releaseAllFingers() {
    for (auto& [finger, j] : fingers_)
        if (Joystick* s = j.get()) s->touchUp();
    // Sticks are let go through their own handles, so this half works even with no scene.
    fingers_.clear();
    if (Scene* s = scene()) s->service<UiSystem>().releaseAllTouches();
}

bool InputContext::pressAt(Vec2 point) {
    Scene* s = scene();
    return s && s->service<UiSystem>().press(point) != nullptr;
}

bool InputContext::pressButton(std::string_view nameOrPath) {
    Scene* s = scene();
    if (!s) return false;
    Button* found = nullptr;
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        // A path names one object, hidden or not; a button that cannot be pressed is refused
        // further down with the second error line. The search by name skips hidden buttons, so a
        // hidden namesake earlier in the scene does not mask a shown one.
        if (SceneObject* o = s->findPath(nameOrPath)) found = o->get<Button>();
    } else {
        s->forEachObject([&](SceneObject& o) {
            if (found || o.name() != nameOrPath) return;
            if (auto* b = o.get<Button>(); b && UiSystem::isShown(*b)) found = b;
        });
    }
    if (!found) {
        log::error("input: there is no shown button called \"" + std::string(nameOrPath) +
                   "\" to press");
        return false;
    }
    if (!s->service<UiSystem>().pressButton(*found)) {
        log::error("input: the button " + found->object().path() +
                   " is hidden, covered or not interactable");
        return false;
    }
    return true;
}

bool InputContext::pressReachable(const std::vector<std::string>& names) {
    Scene* s = scene();
    if (!s) return false;
    UiSystem& ui = s->service<UiSystem>();
    for (const std::string& name : names) {
        Button* found = nullptr;
        // The whole scene is searched for one name before the next is tried, so the order of
        // `names` outranks scene order. Reachability is part of the search, so a covered button
        // gives way to a reachable one of the same name.
        s->forEachObject([&](SceneObject& o) {
            if (found || o.name() != name) return;
            if (auto* b = o.get<Button>(); b && ui.reachable(*b)) found = b;
        });
        if (found && ui.pressButton(*found)) return true;
    }
    return false;
}

Joystick* InputContext::joystick(std::string_view objectName) {
    Scene* s = scene();
    if (!s) return nullptr;
    for (Joystick* j : ComponentRoster<Joystick>::inSceneOrder(*s)) {
        const SceneObject& o = j->object();
        // An empty `objectName` matches every object.
        if (!o.isActive() || (!objectName.empty() && o.name() != objectName)) continue;
        // An object's first stick answers for it.
        if (o.get<Joystick>() == j && j->isActive()) return j;
    }
    return nullptr;
}

bool InputContext::setJoystick(Vec2 deflection, std::string_view objectName) {
    Joystick* j = joystick(objectName);
    if (!j) {
        log::error(objectName.empty() ? std::string("input: there is no active joystick to move")
                                      : "input: there is no active joystick on \"" +
                                            std::string(objectName) + "\"");
        return false;
    }
    // No finger is recorded for this, so the stick stays held until it is released or deactivated,
    // and `touchDown` passes over it meanwhile.
    j->setDeflection(deflection);
    return true;
}

void InputContext::releaseJoystick(std::string_view objectName) {
    if (Joystick* j = joystick(objectName)) j->release();
}

// ---- InputSystem

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    // The hook keeps `this`, so the system must stay at one address and remove the hook before it
    // goes.
    hookId_ = engine_.addPhaseHook(FramePhase::Input, [this] { step(); });
}

InputSystem::~InputSystem() {
    // Only addresses are compared here, so `engine_` is not called once it has stopped being the
    // current engine.
    if (Engine::currentOrNull() == &engine_) engine_.removePhaseHook(hookId_);
}

void InputSystem::remove(InputSource& source) {
    // `sources_` owns the source, so this destroys it and the reference `add` returned is no
    // longer valid. An unknown source changes nothing.
    std::erase_if(sources_,
                  [&](const std::unique_ptr<InputSource>& s) { return s.get() == &source; });
}

void InputSystem::step() {
    // Counting by index keeps the loop valid if a poll adds a source and the vector reallocates.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->poll(context_);
    // Smoothing comes after the polls so that axis values set in this step already count in this
    // frame.
    touchAxes().update(engine_.time().realFrameStep());
    if (Scene* s = engine_.scene()) s->service<UiSystem>().runPending();
}

}  // namespace iron
