// The component registry: each component type's name, designer fields and callable methods.
//
// Every component type registers once, at start-up, through its module's registration
// function:
//
//   registry().add<GameManager>("GameManager", [](TypeBuilder<GameManager>& t) {
//       t.field("TotalKillrsArray", &GameManager::TotalKillrsArray);
//       t.field("ObjPanel", &GameManager::ObjPanel, FieldFlag::Required);
//       t.method("BtnAction", &GameManager::BtnAction);
//   });
//
// The scene loader, copies, delayed calls by name, interface bindings and `ironshift check`
// all read the same description.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/pointer_map.h"
#include "platform/core/type_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/values.h"

namespace iron {

enum class FieldKind : uint8_t {
    Bool, Int, Float, String, Vec3, Color, Enum, Object, Component, Template, Media, Pose, Binding
};
const char* fieldKindName(FieldKind kind);

enum class FieldFlag : uint8_t { None = 0, Required = 1 };

/// Maps old objects and components of a copied tree to their copies.
struct RemapTable {
    PointerMap<const SceneObject*, SceneObject*> objects;
    PointerMap<const Component*, Component*> components;
    void clear() {
        objects.clear();
        components.clear();
    }
};

struct EnumInfo {
    std::vector<std::string> names;  // value i is names[i]
};

/// One designer field of a component type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool array = false;
    bool required = false;
    std::string componentType;  // Component kind: the registered name the target must have
    std::type_index componentCpp = typeid(void);  // its C++ type (names are filled at registration)
    std::string mediaKind;      // Media kind: "audio", "material", "picture", ...
    std::shared_ptr<const EnumInfo> enumInfo;

    /// Address of the member: bool*, int32_t*, float*, std::string*, Vec3*, Color*,
    /// ObjectRef*, ComponentHandle* (a Ref<T>), TemplateRef*, MediaRef* (a Media<T>), PoseRef*,
    /// Binding*, or std::vector of one of those when `array`. Enums go through get/setEnum.
    std::function<void*(Component&)> address;
    std::function<int(const Component&)> getEnum;   // Enum kind only (arrays of enums: no)
    std::function<void(Component&, int)> setEnum;   // Enum kind only
    std::function<void(Component& dst, const Component& src)> copy;
    /// Repoints references that target the copied tree (reference kinds only).
    std::function<void(Component&, const RemapTable&)> remap;

    // Arrays only: element count, resizing, and the address of element i typed as `address`
    // is for a single value (null past the end, and always null for arrays of bool, whose
    // elements have no address: use the std::vector<bool> itself).
    std::function<size_t(Component&)> size;
    std::function<void(Component&, size_t)> resize;
    std::function<void*(Component&, size_t)> element;
    /// Component kind only: points the Ref<T> at `slot` (from `address` or `element`) to
    /// `target`, or clears it when `target` is null. False, leaving the slot alone, when the
    /// target is not a T.
    std::function<bool(void* slot, Component* target)> assignComponent;
};

/// One method that bindings and delayed calls may call by name.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

/// A registered component type.
class ComponentType {
public:
    const std::string& name() const { return name_; }
    /// The ticks its components override (TickBits).
    uint8_t ticks() const { return ticks_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;
    /// This type or one it inherits from is called `typeName`.
    bool isA(std::string_view typeName) const;
    std::unique_ptr<Component> create() const { return factory_(); }
    /// A new component of this type with the designer fields of `src` (references not yet remapped).
    std::unique_ptr<Component> clone(const Component& src) const;
    bool canCreate() const { return bool(factory_); }
    /// Registered only implicitly (a component added before its module registered it).
    bool isBare() const { return bare_; }

    /// `c`, a component of this type, as a T (its class or one it derives from), or null. The
    /// answer for each T is worked out once with a dynamic cast and kept: every component of a
    /// type is made as the same C++ class. Safe from any thread.
    template <class T>
    T* cast(Component& c) const;

  private:
    // Per kind of T asked for: 0 not known yet, 1 not a T, 2 a T. A bare type filled in later
    // keeps its answers (it is the same C++ class).
    static constexpr size_t kCastKinds = 256;
    struct CastAnswers {
        std::array<std::atomic<uint8_t>, kCastKinds> known{};
        CastAnswers() = default;
        CastAnswers& operator=(CastAnswers&&) { return *this; }
    };

    template <class T>
    friend class TypeBuilder;
    friend class Registry;
    std::string name_;
    std::vector<std::string> bases_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::function<std::unique_ptr<Component>()> factory_;
    bool bare_ = false;
    uint8_t ticks_ = kAllTickBits;
    mutable CastAnswers casts_;
};

template <class T>
T* ComponentType::cast(Component& c) const {
    const size_t kind = TypeSlots<ComponentType>::of<T>();
    if (kind >= kCastKinds) return dynamic_cast<T*>(&c);
    std::atomic<uint8_t>& known = casts_.known[kind];
    switch (known.load(std::memory_order_relaxed)) {
        case 1:
            return nullptr;
        case 2:
            if constexpr (requires { static_cast<T*>(&c); })
                return static_cast<T*>(&c);
            else
                return dynamic_cast<T*>(&c);
        default: {
            T* t = dynamic_cast<T*>(&c);
            known.store(t ? 2 : 1, std::memory_order_relaxed);
            return t;
        }
    }
}

namespace detail {

template <class T> struct IsVector : std::false_type { using Elem = T; };
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };

template <class T> struct IsMedia {
    template <class U> static std::true_type test(const Media<U>*);
    static std::false_type test(...);
    static constexpr bool value = decltype(test(static_cast<const T*>(nullptr)))::value;
};

template <class T> struct RefTarget { using type = void; };
template <class U> struct RefTarget<Ref<U>> { using type = U; };

template <class M>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int32_t>) return FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<M, PoseRef>) return FieldKind::Pose;
    else if constexpr (std::is_same_v<M, ObjectRef>) return FieldKind::Object;
    else if constexpr (std::is_same_v<M, TemplateRef>) return FieldKind::Template;
    else if constexpr (std::is_same_v<M, Binding>) return FieldKind::Binding;
    else if constexpr (IsMedia<M>::value) return FieldKind::Media;
    else if constexpr (std::is_base_of_v<ComponentHandle, M>) return FieldKind::Component;
    else static_assert(sizeof(M) == 0, "this member type cannot be a designer field");
}

template <class M>
void remapOne(M& value, const RemapTable& table) {
    if constexpr (std::is_same_v<M, ObjectRef> || std::is_same_v<M, PoseRef>) {
        if (SceneObject* o = value.get()) {
            auto it = table.objects.find(o);
            if (it != table.objects.end()) value = M(it->second);
        }
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        if (SceneObject* o = value.sceneObject().get()) {
            auto it = table.objects.find(o);
            if (it != table.objects.end()) value.sceneObject() = ObjectRef(it->second);
        }
    } else if constexpr (std::is_same_v<M, Binding>) {
        remapOne(value.target, table);
    } else if constexpr (std::is_base_of_v<ComponentHandle, M>) {
        if (Component* c = value.getComponent()) {
            auto it = table.components.find(c);
            if (it != table.components.end()) {
                using Target = typename RefTarget<M>::type;
                value = M(static_cast<Target*>(it->second));
            }
        }
    }
}

constexpr bool isReferenceKind(FieldKind k) {
    return k == FieldKind::Object || k == FieldKind::Component || k == FieldKind::Pose ||
           k == FieldKind::Template || k == FieldKind::Binding;
}

template <class A> struct ArgOf { static constexpr bool ok = false; };
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; static constexpr bool ok = true; };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; static constexpr bool ok = true; };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; static constexpr bool ok = true; };
// A view of the call's own text, valid while the method runs.
template <>
struct ArgOf<std::string_view> {
    static constexpr ArgKind kind = ArgKind::String;
    static constexpr bool ok = true;
};
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Int; static constexpr bool ok = true; };

/// Starts the result of a bound method when it is a routine.
void startIfRoutine(Component& c, Routine&& r);
template <class R>
void handleResult(Component& c, R&& r) {
    if constexpr (std::is_same_v<std::decay_t<R>, Routine>) startIfRoutine(c, std::move(r));
}

}  // namespace detail

template <class T> std::string_view componentTypeName();

/// Describes one component type T at registration.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// A designer field; its kind follows from the member's type (vectors make arrays).
    template <class M>
    TypeBuilder& field(std::string name, M T::*member, FieldFlag flags = FieldFlag::None) {
        FieldInfo f;
        f.name = std::move(name);
        f.required = flags == FieldFlag::Required;
        using Elem = typename detail::IsVector<M>::Elem;
        f.array = detail::IsVector<M>::value;
        f.kind = detail::kindOf<Elem>();
        if constexpr (detail::IsMedia<Elem>::value) f.mediaKind = Elem::Resource::kMediaKind;
        if constexpr (std::is_base_of_v<ComponentHandle, Elem>)
            f.componentCpp = typeid(typename detail::RefTarget<Elem>::type);
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        if constexpr (detail::isReferenceKind(detail::kindOf<Elem>())) {
            f.remap = [member](Component& c, const RemapTable& table) {
                M& value = static_cast<T&>(c).*member;
                if constexpr (detail::IsVector<M>::value) {
                    for (auto& v : value) detail::remapOne(v, table);
                } else {
                    detail::remapOne(value, table);
                }
            };
        }
        if constexpr (detail::IsVector<M>::value) {
            f.size = [member](Component& c) { return (static_cast<T&>(c).*member).size(); };
            f.resize = [member](Component& c, size_t n) { (static_cast<T&>(c).*member).resize(n); };
            if constexpr (!std::is_same_v<Elem, bool>) {
                f.element = [member](Component& c, size_t i) -> void* {
                    M& v = static_cast<T&>(c).*member;
                    return i < v.size() ? &v[i] : nullptr;
                };
            }
        }
        if constexpr (std::is_base_of_v<ComponentHandle, Elem>) {
            f.assignComponent = [](void* slot, Component* target) {
                using Target = typename detail::RefTarget<Elem>::type;
                Elem& ref = *static_cast<Elem*>(slot);
                if (!target) {
                    ref = Elem();
                    return true;
                }
                auto* typed = dynamic_cast<Target*>(target);
                if (!typed) return false;
                ref = Elem(typed);
                return true;
            };
        }
        type_.fields_.push_back(std::move(f));
        return *this;
    }

    /// A field holding an enum, written in files by the names given (value i is names[i]).
    template <class E>
    TypeBuilder& enumField(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E> || std::is_integral_v<E>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.enumInfo = std::make_shared<EnumInfo>(EnumInfo{std::move(names)});
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        f.getEnum = [member](const Component& c) { return int(static_cast<const T&>(c).*member); };
        f.setEnum = [member](Component& c, int v) { static_cast<T&>(c).*member = E(v); };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        type_.fields_.push_back(std::move(f));
        return *this;
    }

    /// A method that bindings and delayed calls may call: no argument, or one int, float,
    /// bool or string. A method returning a Routine has it started on the component.
    template <class R>
    TypeBuilder& method(std::string name, R (T::*fn)()) {
        add(std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) {
            if constexpr (std::is_void_v<R>) (static_cast<T&>(c).*fn)();
            else detail::handleResult(c, (static_cast<T&>(c).*fn)());
        });
        return *this;
    }
    template <class R, class A>
    TypeBuilder& method(std::string name, R (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        static_assert(detail::ArgOf<Arg>::ok, "bound methods take no argument, an int, a float, a bool or a string");
        add(std::move(name), detail::ArgOf<Arg>::kind, [fn](Component& c, const MethodArg& a) {
            Arg value{};
            if constexpr (std::is_same_v<Arg, std::string> ||
                          std::is_same_v<Arg, std::string_view>) {
                if (auto* s = std::get_if<std::string>(&a)) value = *s;
            } else if constexpr (std::is_same_v<Arg, float>) {
                if (auto* f = std::get_if<float>(&a)) value = *f;
                else if (auto* i = std::get_if<int32_t>(&a)) value = float(*i);
            } else {
                if (auto* i = std::get_if<int32_t>(&a)) value = Arg(*i);
            }
            if constexpr (std::is_void_v<R>) (static_cast<T&>(c).*fn)(value);
            else detail::handleResult(c, (static_cast<T&>(c).*fn)(value));
        });
        return *this;
    }

    /// Takes over the fields and methods of a registered base type (which must be registered first).
    template <class B>
    TypeBuilder& inherit();

private:
    void add(std::string name, ArgKind arg, std::function<void(Component&, const MethodArg&)> call) {
        type_.methods_.push_back(MethodInfo{std::move(name), arg, std::move(call)});
    }
    ComponentType& type_;
};

/// All registered component types, by name and by C++ type.
class Registry {
public:
    /// Registers T under `name`. Registering the same name twice replaces nothing and
    /// returns the first registration (modules may be registered more than once in tests).
    template <class T>
    const ComponentType& add(std::string name, std::function<void(TypeBuilder<T>&)> describe = {}) {
        return addType<T>(std::move(name), std::move(describe), false);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index cpp) const;
    /// The type of T, registering a bare one (name from the C++ type, no fields) when missing.
    template <class T>
    const ComponentType& of() {
        if (auto* t = find(typeid(T))) return *t;
        return addType<T>(demangledName(typeid(T)), {}, true);
    }
    std::vector<const ComponentType*> all() const;

    /// Media loaders by kind: turn a file under assets/ into a resource. Set by the modules
    /// that own the resource types (audio clips, materials, pictures).
    using MediaLoader = std::function<std::shared_ptr<const void>(const std::string& path, std::string* error)>;
    void setMediaLoader(const std::string& kind, MediaLoader loader) {
        std::lock_guard lock(mutex_);
        media_[kind] = std::move(loader);
    }
    const MediaLoader* mediaLoader(const std::string& kind) const;

    static std::string demangledName(std::type_index cpp);

private:
    template <class T>
    const ComponentType& addType(std::string name, std::function<void(TypeBuilder<T>&)> describe, bool bare) {
        static_assert(std::is_base_of_v<Component, T>);
        if (auto* existing = find(typeid(T)); existing && (bare || !existing->isBare())) return *existing;
        auto type = std::make_unique<ComponentType>();
        type->name_ = std::move(name);
        type->bare_ = bare;
        type->ticks_ = ticksOverriddenBy<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type->factory_ = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(*type);
        if (describe) describe(builder);
        return insert(typeid(T), std::move(type));
    }
    /// Adds the type, or fills in a bare one in place (components keep pointing at it), and
    /// names the component references that point at it.
    const ComponentType& insert(std::type_index cpp, std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::type_index, ComponentType*> byCpp_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::map<std::string, MediaLoader> media_;
    mutable std::recursive_mutex mutex_;  // scenes are built on the loader's worker too
};

/// The process-wide registry.
Registry& registry();

template <class T>
std::string_view componentTypeName() {
    if constexpr (std::is_same_v<T, Component>) return "Component";
    else return registry().of<T>().name();
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentType& base = registry().of<B>();
    type_.bases_.push_back(base.name());
    for (const auto& b : base.bases_) type_.bases_.push_back(b);
    for (const auto& f : base.fields()) type_.fields_.push_back(f);
    for (const auto& m : base.methods()) type_.methods_.push_back(m);
    return *this;
}

}  // namespace iron
