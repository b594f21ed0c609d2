// SceneObject: a named, tagged node of a scene with a transform, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace iron {

class Scene;
class ComponentType;

enum class Space { Self, World };

class SceneObject;
/// The children of an object (or the roots of a scene) and the components of an object, kept
/// in the block pool like the objects themselves.
using ObjectList =
    std::vector<std::unique_ptr<SceneObject>, BlockAllocator<std::unique_ptr<SceneObject>>>;
using ComponentList =
    std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;

class SceneObject : public PooledStorage {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // ---- identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool hasTag(std::string_view tag) const { return tag_ == tag; }

    // ---- switched on or off
    /// Its own switch.
    bool activeSelf() const { return activeSelf_; }
    /// Active in the scene: it and all its parents are on, and it belongs to a running scene.
    bool isActive() const { return activeInScene_; }
    /// Switches it on or off; the components of objects that become active or inactive get
    /// their onCreate / onActivate / onDeactivate at once.
    void setActive(bool on);

    // ---- hierarchy
    SceneObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    size_t childCount() const { return children_.size(); }
    /// The child at `index`, or null when out of range.
    SceneObject* child(size_t index) const;
    const ObjectList& children() const { return children_; }
    /// A descendant by relative path ("Mech/Root/Pelvis/Body"), active or not; null when absent.
    SceneObject* findChild(std::string_view path) const;
    /// The first descendant (depth first) called `name`, active or not.
    SceneObject* findDescendant(std::string_view name) const;
    /// Path from the scene root: "/mech/Mech/Root/Pelvis".
    std::string path() const;
    /// Makes a new child at the end of the children.
    SceneObject& createChild(std::string name);
    /// Moves this object under `parent` (null: to the scene root), keeping its world pose
    /// when `keepWorldPose`.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    int siblingIndex() const;
    bool isDescendantOf(const SceneObject& other) const;
    bool isRemoved() const { return removed_; }

    // ---- components
    /// Adds a component of type T (registering a bare type for T when it is not registered).
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), &typeFor<T>());
        return ref;
    }
    /// Adds a component made elsewhere (the loader, copies).
    Component& attach(std::unique_ptr<Component> component, const ComponentType* type);
    const ComponentList& components() const { return components_; }
    /// The first component of C++ type T (or derived), or null.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->isRemoved())
                if (auto* t = as<T>(*c)) return t;
        return nullptr;
    }
    /// The first component in this object or its descendants (depth first); inactive objects
    /// are searched only with `includeInactive`.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !countsAsActive()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !countsAsActive()) return;
        for (auto& c : components_)
            if (!c->isRemoved())
                if (auto* t = as<T>(*c)) out.push_back(t);
        for (auto& ch : children_) ch->getAllInChildren<T>(out, includeInactive);
    }
    /// The first component whose registered type is, or inherits from, `typeName`.
    Component* component(std::string_view typeName) const;
    /// Removes one component now: it is deactivated and its references read empty.
    void removeComponent(Component& component);

    // ---- transform: local values relative to the parent, world values derived
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        poseChanged();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        poseChanged();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        poseChanged();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        poseChanged();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPose(Vec3 worldPosition, Quat worldRotation);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    /// Local point → world point (scale, rotation and position of this object and its parents).
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Local direction → world direction (rotation only).
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void translate(Vec3 offset, Space space = Space::Self);
    /// Rotates by Euler angles about its own axes (Self) or the world axes (World).
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turns so that forward points at `worldPoint`, with `up` as up.
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3::up());

    /// Changes whenever its world pose may have changed: its own transform or one of its
    /// parents' was set, or it moved to another parent. Equal numbers mean the same pose, as
    /// long as rotation() was read after the number (reading it starts the tracking anew).
    uint32_t poseVersion() const { return poseVersion_; }
    /// While set, `*changes` goes up each time poseVersion does: the physics world watches the
    /// objects of its scenery with one number instead of reading each of them every step.
    void setPoseWatch(uint32_t* changes) { poseWatch_ = changes; }

    LifeWatch life() const { return life_; }

  private:
    friend class Scene;
    friend class Component;
    friend class ObjectRef;

    template <class T>
    static const ComponentType& typeFor();
    /// `c` as a T, or null; a dynamic cast worked out once per component type.
    template <class T>
    static T* as(Component& c);
    // In a running scene: active in the scene; in a template tree: its own switch.
    bool countsAsActive() const { return scene_ ? activeInScene_ : activeSelf_; }
    void setSceneRecursive(Scene* scene);
    /// Its world pose and its children's may have changed. Only objects that hold a worked-out
    /// pose (or have a descendant that does) are walked: below the others nothing is cached.
    void poseChanged() {
        ++poseVersion_;
        if (poseWatch_) ++*poseWatch_;
        if (!cacheBelow_) return;
        rotationStale_ = positionStale_ = true;
        cacheBelow_ = false;
        for (auto& c : children_) c->poseChanged();
    }
    /// It now holds a worked-out pose: it and its parents must be walked on the next change.
    void holdsCache() const {
        for (const SceneObject* at = this; at && !at->cacheBelow_; at = at->parent_)
            at->cacheBelow_ = true;
    }

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool removed_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    ObjectList children_;
    ComponentList components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    // The world pose as last worked out, for objects in a scene (template trees may be read
    // from several threads, so theirs is worked out each time). A worked-out position is the
    // same arithmetic as a fresh one, so reading it changes nothing but the time taken.
    mutable Quat worldRotation_;
    mutable Vec3 worldPosition_;
    mutable bool rotationStale_ = true;
    mutable bool positionStale_ = true;
    // It or one of its descendants holds a worked-out pose; when set, so is its parent's.
    mutable bool cacheBelow_ = false;
    uint32_t poseVersion_ = 0;
    uint32_t* poseWatch_ = nullptr;  // see setPoseWatch
    LifeToken life_;
};

/// Switches the referenced object on or off; an empty reference (an optional designer field,
/// or an object removed meanwhile) does nothing.
inline void setActiveIfSet(const ObjectRef& ref, bool on) {
    if (SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace iron

#include "platform/engine/registry.h"

template <class T>
const iron::ComponentType& iron::SceneObject::typeFor() {
    return registry().of<T>();
}

template <class T>
T* iron::SceneObject::as(Component& c) {
    return c.type_ ? c.type_->cast<T>(c) : dynamic_cast<T*>(&c);
}
