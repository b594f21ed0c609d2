// Poses and bindings: the designer values that act on the scene.
#include "platform/engine/values.h"

#include "platform/core/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace iron {

// An empty name is stored as a null pointer, so the reference returned then is to one static empty
// string, which outlives the call.
const std::string& SharedFileName::get() const {
    static const std::string none;
    return name_ ? *name_ : none;
}

// An empty reference gives the origin, which looks the same as an object standing there; test the
// reference first where that matters.
Vec3 PoseRef::position() const {
    SceneObject* o = get();
    return o ? o->position() : Vec3::zero();
}

Quat PoseRef::rotation() const {
    SceneObject* o = get();
    return o ? o->rotation() : Quat::identity();
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// The case numbers follow the order of the alternatives in MethodArg, so reordering that variant
// means changing them here: an int32_t has index 1, a text index 3.
ArgKind argKindOf(const MethodArg& arg) {
    switch (arg.index()) {
        case 1:
            return ArgKind::Int;
        case 2:
            return ArgKind::Float;
        case 3:
            return ArgKind::String;
        default:
            return ArgKind::None;
    }
}

// Shows only the binding's own argument, not the event's: component "Door", method "open" and
// float 0.5 give Door.open(0.500000).
std::string Binding::describe() const {
    std::string out = component + "." + method + "(";
    if (auto* i = std::get_if<int32_t>(&arg))
        out += std::to_string(*i);
    else if (auto* f = std::get_if<float>(&arg))
        out += std::to_string(*f);
    else if (auto* s = std::get_if<std::string>(&arg))
        out += "\"" + *s + "\"";
    return out + ")";
}

bool Binding::invoke(const MethodArg& eventArg) const {
    SceneObject* t = target.get();
    if (!t) {
        log::error("binding " + describe() + ": its target object is gone");
        return false;
    }
    Component* c = t->component(component);
    if (!c) {
        log::error("binding " + describe() + ": " + t->path() + " has no " + component);
        return false;
    }
    const MethodInfo* m = c->type().method(method);
    if (!m) {
        log::error("binding " + describe() + ": " + component + " has no method " + method);
        return false;
    }
    // The binding's own argument wins: with int 3 stored, an event passing 1.0f still calls the
    // method with 3.
    const MethodArg& a = std::holds_alternative<std::monostate>(arg) ? eventArg : arg;
    try {
        m->call(*c, a);
    } catch (const std::exception& e) {
        log::error(component + "." + method + " on " + t->path() + ": " + e.what());
    }
    // A method that raised a std::exception still counts as called; false means one of the
    // look-ups above failed.
    return true;
}

}  // namespace iron
