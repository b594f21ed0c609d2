// Component basics: switching on and off, routines and delayed calls of its own.
#include "platform/engine/component.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

// Carries out a component's requests by handing them on: changes of its switches go to the scene,
// routines and delayed calls to the engine with the component as their owner. Without an object
// there is no scene to tell, and only the component's own flags change.
Component::Component() : life_(makeLifeToken()) {}

Component::~Component() = default;

Scene* Component::scene() const {
    return object_ ? object_->scene() : nullptr;
}

const ComponentType& Component::type() const {
    // Needs type_ to be set already; typeName also works before that.
    return *type_;
}
const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name() : unknown;
}

void Component::setEnabled(bool on) {
    // Setting the same value again returns here, so the scene hears only of real changes.
    if (enabled_ == on) return;
    enabled_ = on;
    if (Scene* s = scene()) s->componentEnabledChanged(*this);
}

void Component::stopFrameTicks() {
    // The scene is told once; later calls find the bit set.
    if (ticksStopped_ & kFrameTickBit) return;
    ticksStopped_ |= kFrameTickBit;
    if (Scene* s = scene()) s->ticksStopped();
}

RoutineId Component::startRoutine(Routine routine) {
    // The id 0 means that nothing was started.
    if (removed_ || !routine.valid()) return 0;
    return engine().routines().start(*this, std::move(routine), engine().time());
}

void Component::stopRoutine(RoutineId id) {
    engine().routines().stop(*this, id);
}
void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

void Component::callLater(std::string_view method, float secondsFromNow) {
    // The name is looked up now, so a misspelt method is logged at the call and not when it falls
    // due.
    const MethodInfo* m = type_ ? type_->method(method) : nullptr;
    if (!m) {
        log::error(typeName() + " has no method \"" + std::string(method) + "\" to call later");
        return;
    }
    // The due time is on the game clock: 3 seconds asked for at 12 falls due at 15.
    engine().delayedCalls().schedule(*this, *m, engine().time().gameClock() + secondsFromNow);
}

void Component::cancelCalls(std::string_view method) {
    engine().delayedCalls().cancel(*this, method);
}

bool Component::isCallPending(std::string_view method) const {
    return engine().delayedCalls().pending(*this, method);
}

namespace detail {
void startIfRoutine(Component& c, Routine&& r) {
    // Going through startRoutine keeps its checks for removed components and invalid routines; the
    // id is dropped.
    c.startRoutine(std::move(r));
}
}  // namespace detail

}  // namespace iron
