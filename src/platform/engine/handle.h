// Weak references to scene objects and components: they read as empty once the target is removed.
#pragma once

#include <memory>
#include <type_traits>

namespace iron {

class SceneObject;
class Component;

/// The life token a scene object or component hands out to its references. It expires the
/// moment the owner is removed, even though the memory itself is freed a little later.
using LifeToken = std::shared_ptr<const int>;
using LifeWatch = std::weak_ptr<const int>;
/// A new life token, its count kept in the block pool (objects come and go all battle long).
LifeToken makeLifeToken();

/// A weak reference to a SceneObject.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(SceneObject* target);
    ObjectRef(SceneObject& target) : ObjectRef(&target) {}

    SceneObject* get() const { return life_.expired() ? nullptr : ptr_; }
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const SceneObject* o) const { return get() == o; }
    /// True when the reference was never set (as opposed to set to something since removed).
    bool isUnset() const { return ptr_ == nullptr; }
    void reset() { *this = ObjectRef(); }

  private:
    SceneObject* ptr_ = nullptr;
    LifeWatch life_;
};

/// A weak reference to a component of any type; `Ref<T>` is the typed form.
class ComponentHandle {
  public:
    ComponentHandle() = default;
    ComponentHandle(std::nullptr_t) {}
    ComponentHandle(Component* target);

    Component* getComponent() const { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return getComponent() != nullptr; }
    bool isUnset() const { return ptr_ == nullptr; }
    void reset() { *this = ComponentHandle(); }

  private:
    Component* ptr_ = nullptr;
    LifeWatch life_;
};

/// A weak reference to a component of type T.
template <class T>
class Ref : public ComponentHandle {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ComponentHandle(static_cast<Component*>(target)) {}
    Ref(T& target) : Ref(&target) {}

    T* get() const { return static_cast<T*>(getComponent()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
};

}  // namespace iron
