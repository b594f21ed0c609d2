// Component: behaviour or data attached to a scene object, called by the frame loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/block_pool.h"
#include "platform/engine/errors.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace iron {

class SceneObject;
class Scene;
class ComponentType;
struct Contact;
struct TriggerEntry;

/// The ticks of the frame loop, as bits: which ones a component type overrides.
enum TickBits : uint8_t {
    kPhysicsTickBit = 1,
    kFrameTickBit = 2,
    kLateFrameTickBit = 4,
    kAllTickBits = 7
};

/// Base of every component. The engine calls the hooks in the fixed frame order of
/// docs/architecture.md; a component switched on after the first-frame step of a frame gets
/// its first frame (and its first ticks) in the next frame.
class Component : public PooledStorage {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Once, when the object is first active in the scene (also for a disabled component).
    virtual void onCreate() {}
    /// Each time the component becomes active: object active in the scene and enabled.
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    /// Once, before the component's first tick.
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsTick() {}
    virtual void onLateFrame() {}
    /// A physical contact with another collider began (after the physics step).
    virtual void onContact(const Contact&) {}
    /// Another collider entered a trigger volume of this object (after the physics step).
    virtual void onTriggerEntry(const TriggerEntry&) {}

    SceneObject& object() const { return *object_; }
    Scene* scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the scene.
    bool isActive() const { return activeState_; }
    bool isRemoved() const { return removed_; }
    /// It has no more frame ticks to do for as long as it lives (work that only serves the
    /// picture, in a run where nothing draws): the frame loop stops calling its onFrame from
    /// the next pass on. Its other callbacks go on; a copy of it ticks again.
    void stopFrameTicks();

    /// The registered type (name, fields, methods).
    const ComponentType& type() const;
    const std::string& typeName() const;

    /// Starts a routine owned by this component; it runs at once until its first wait.
    /// It ends when this component's object is switched off or removed.
    RoutineId startRoutine(Routine routine);
    /// Ends one routine of this component (no-op when it has ended already).
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Calls the registered method `method` after `seconds` of scaled time.
    void callLater(std::string_view method, float seconds);
    /// Drops pending delayed calls of `method` (all of this component's when empty).
    void cancelCalls(std::string_view method = {});
    bool isCallPending(std::string_view method) const;

    /// The reference the designer had to set, or a MissingReference error naming it.
    template <class R>
    auto& required(const R& ref, const char* field) const {
        auto* target = ref.get();
        if (!target) throw MissingReference(*this, field);
        return *target;
    }

    LifeWatch life() const { return life_; }

  private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class RoutineScheduler;
    friend class ComponentHandle;

    // The flags the frame loop reads before every tick sit next to the vtable pointer, so a
    // tick touches one cache line of the component.
    bool enabled_ = true;
    bool created_ = false;
    bool activeState_ = false;
    bool hadFirstFrame_ = false;
    bool removed_ = false;
    // The ticks it asked to stop (TickBits), though its type overrides them.
    uint8_t ticksStopped_ = 0;
    int routineCount_ = 0;
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    LifeToken life_;
};

/// The ticks T overrides, known when the type is registered, so that the frame loop walks only
/// the components that have something to do in each tick. A tick T hides from outside is taken
/// as overridden.
template <class T>
constexpr uint8_t ticksOverriddenBy() {
    using Tick = void (Component::*)();
    uint8_t bits = 0;
    if constexpr (requires { &T::onPhysicsTick; }) {
        if constexpr (!std::is_same_v<decltype(&T::onPhysicsTick), Tick>) bits |= kPhysicsTickBit;
    } else {
        bits |= kPhysicsTickBit;
    }
    if constexpr (requires { &T::onFrame; }) {
        if constexpr (!std::is_same_v<decltype(&T::onFrame), Tick>) bits |= kFrameTickBit;
    } else {
        bits |= kFrameTickBit;
    }
    if constexpr (requires { &T::onLateFrame; }) {
        if constexpr (!std::is_same_v<decltype(&T::onLateFrame), Tick>) bits |= kLateFrameTickBit;
    } else {
        bits |= kLateFrameTickBit;
    }
    return bits;
}

}  // namespace iron

/// Reads a required reference field by name: `IRON_REQUIRED(TimeUpPanel).setActive(true)`.
#define IRON_REQUIRED(field) (this->required((field), #field))
