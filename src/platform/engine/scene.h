// Scene: owns a tree of scene objects; finds, copies and removes them; holds per-scene services.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/math.h"
#include "platform/core/scratch.h"
#include "platform/core/type_slots.h"
#include "platform/engine/scene_object.h"

namespace iron {

/// Something a scene keeps for its modules (the physics world, the interface, the mixer).
/// Services are destroyed after every object of the scene.
class SceneService : public PooledStorage {  // some are first made mid-battle
  public:
    virtual ~SceneService() = default;
};

/// The physics world's part in the frame loop, set by the physics module.
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    /// Advances the world by one physics step.
    virtual void step(float dt) = 0;
    /// Calls onContact / onTriggerEntry for what began during the last step.
    virtual void dispatchContacts() = 0;
};

class Scene {
  public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// True while it is the engine's current scene: lifecycle callbacks run.
    bool isLive() const { return live_; }

    // ---- objects
    /// A new object at the root (or under `parent`).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Adopts a tree built elsewhere (the loader) as a root or under `parent`.
    SceneObject& adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
    const ObjectList& roots() const { return roots_; }
    /// The first active object called `name`, in scene order; null when none.
    SceneObject* find(std::string_view name) const;
    /// By path from the root: "/mech/Mech/Root/Pelvis" (active or not); null when absent.
    SceneObject* findPath(std::string_view path) const;
    /// Every active object with the tag, in scene order. Kept by the scene and brought up to
    /// date on the first query after something changed, so the list stays valid until the next
    /// query of a changed scene; copy it to keep it longer.
    const std::vector<SceneObject*>& findAllWithTag(std::string_view tag) const;
    /// Calls `fn` for every object in scene order (active or not).
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;

    // ---- copies
    /// A deep copy of `original` (a template tree or an object of any scene) at a world pose,
    /// under `parent` or at the root. References inside the copied tree point into the copy,
    /// references outside it are kept. The copy keeps the original's own switch; when it is
    /// active in this running scene its components get onCreate and onActivate at once.
    SceneObject& copy(const SceneObject& original, Vec3 position, Quat rotation,
                      SceneObject* parent = nullptr);
    /// A copy with the original's local pose, under `parent` or at the root.
    SceneObject& copy(const SceneObject& original, SceneObject* parent = nullptr);

    // ---- removal
    /// Removes the object and its subtree now: active components get onDeactivate, every
    /// reference to them reads empty from here on; memory goes at the end of the frame.
    void remove(SceneObject& object);
    /// Removes it in the removal step at the end of this frame.
    void removeAtEndOfFrame(SceneObject& object);
    /// Removes it after `seconds` of scaled time.
    void removeAfter(SceneObject& object, float seconds);

    // ---- services
    /// The scene's T, made on first use (its constructor takes the scene).
    template <class T>
    T& service() {
        const size_t slot = TypeSlots<SceneService>::of<T>();
        if (slot < services_.size() && services_[slot]) return static_cast<T&>(*services_[slot]);
        // Made before it is stored: its constructor may ask for other services.
        std::unique_ptr<SceneService> made(new T(*this));
        if (slot >= services_.size()) services_.resize(slot + 1);
        services_[slot] = std::move(made);
        madeServices_.push_back(slot);
        return static_cast<T&>(*services_[slot]);
    }
    /// The scene's T, or null when nothing has asked for it yet.
    template <class T>
    T* findService() const {
        const size_t slot = TypeSlots<SceneService>::of<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }
    void setPhysicsStepper(PhysicsStepper* stepper) { physics_ = stepper; }
    PhysicsStepper* physicsStepper() const { return physics_; }

    // ---- engine side
    /// Makes the scene live: its active objects get onCreate, then onActivate.
    void goLive();
    /// Brings the activation state of `object`'s subtree up to date and runs the callbacks.
    void refreshActivation(SceneObject& object) { refreshActivation(object, false); }
    void componentEnabledChanged(Component& c);
    void componentAttached(Component& c);
    void removeComponent(Component& c);
    /// The active components in scene order (rebuilt when something changed).
    const std::vector<Component*>& activeComponents();
    /// The active components whose type overrides the tick `bit` (TickBits), in scene order.
    const std::vector<Component*>& tickList(TickBits bit);
    /// Something became active since the last first-frame pass.
    bool firstFramesWaiting() const { return firstFramesWaiting_; }
    void clearFirstFramesWaiting() { firstFramesWaiting_ = false; }
    /// Runs the end-of-frame removals and frees what was removed.
    void processRemovals();
    void dueRemovals(double scaledClock);
    /// Changes whenever an object or a component is added, removed, switched on or off, or
    /// moved to another parent (StructureWatch keeps look-ups by it).
    uint64_t structureVersion() const { return structureVersion_; }

  private:
    void collectSubtree(SceneObject& root, bool parentActive, std::vector<SceneObject*>& on,
                        std::vector<SceneObject*>& off);
    void refreshActivation(SceneObject& object, bool appendedRoot);
    void activateObjects(const std::vector<SceneObject*>& objects);
    void deactivateObjects(const std::vector<SceneObject*>& objects);
    void markRemoved(SceneObject& object);
    static std::unique_ptr<SceneObject> cloneTree(const SceneObject& src, struct RemapTable& table,
                                                  std::vector<Component*>& made);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent, const Vec3* position,
                          const Quat* rotation);
    static void forEachComponent(SceneObject& object, const std::function<void(Component&)>& fn);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    // The active lists are brought up to date on the next ask, by the cheapest way that gives
    // what a walk of the whole tree would: a full walk after anything was added in the middle
    // of the scene order; dropping what went inactive when things were only switched off or
    // removed; walking just the new trees when whole trees were added at the end.
    void refreshLists();
    void rebuildActiveList();
    void dropInactive();
    void collectActive(SceneObject& o);
    void structureChanged() {
        tagsDirty_ = true;
        ++structureVersion_;
    }
    /// Something may have become active anywhere in the scene order.
    void markDirty() {
        listDirty_ = true;
        structureChanged();
    }
    /// Things were only switched off or removed.
    void markShrunk() {
        listsShrank_ = true;
        structureChanged();
    }
    /// A component stopped some of its ticks: it leaves those lists, nothing else changed.
    void ticksStopped() { listsShrank_ = true; }
    /// `root` was added as the last root; it is switched on next.
    void markAppended(SceneObject& root);
    bool listsStale() const { return listDirty_ || listsShrank_ || !appendedRoots_.empty(); }
    void tagChanged() { tagsDirty_ = true; }
    void collectTagged(const SceneObject& o) const;
    friend class SceneObject;
    friend class Component;

    std::string name_;
    bool live_ = false;
    // The objects a switch or a removal turns on and off, kept from call to call; a callback
    // that switches more objects takes lists of its own. First here, so that it outlasts the
    // objects when the scene goes.
    ScratchLists<SceneObject*> switchLists_;
    ObjectList roots_;
    // By service slot; destroyed in the reverse of the order they were made.
    std::vector<std::unique_ptr<SceneService>> services_;
    std::vector<size_t> madeServices_;
    PhysicsStepper* physics_ = nullptr;

    std::vector<Component*> active_;
    std::vector<Component*> physicsTicks_, frameTicks_, lateTicks_;
    bool listDirty_ = true;
    bool listsShrank_ = false;
    std::vector<ObjectRef> appendedRoots_;
    uint64_t structureVersion_ = 0;
    bool firstFramesWaiting_ = false;

    // The active objects of each tag asked for so far, in scene order.
    struct TagList {
        std::string tag;
        std::vector<SceneObject*> objects;
    };
    mutable std::vector<TagList> tagLists_;
    mutable bool tagsDirty_ = true;

    static constexpr size_t kRemovalRoom = 256;
    static constexpr size_t kServiceRoom = 64;
    static constexpr size_t kTagRoom = 16;
    static constexpr size_t kTaggedRoom = 256;
    std::vector<ObjectRef> endOfFrameRemovals_;
    std::vector<ObjectRef> removingNow_;
    struct TimedRemoval {
        ObjectRef object;
        double due;
    };
    std::vector<TimedRemoval> timedRemovals_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
};

}  // namespace iron
