// The process-wide registry of component types.
#include "platform/engine/registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace iron {

// Looks up component types by registered name or by C++ type, and copies components field by field
// through the closures their description holds. A description built by the header's templates ends
// in `insert`, which files it under both keys and fills in target names that reference fields
// still lack. Lookups and `insert` take the same recursive mutex, because scenes are also built on
// a worker thread. The returned type pointers outlast the lock, since each type stays at one heap
// address owned by the registry.
const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec3: return "vector";
        case FieldKind::Color: return "colour";
        case FieldKind::Enum: return "enum";
        case FieldKind::Object: return "object reference";
        case FieldKind::Component: return "component reference";
        case FieldKind::Template: return "template";
        case FieldKind::Media: return "media";
        case FieldKind::Pose: return "pose";
        case FieldKind::Binding: return "binding";
    }
    return "?";
}

const FieldInfo* ComponentType::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::method(std::string_view name) const {
    for (const auto& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

// One flat pass covers distant ancestors too, because `inherit` copies the base's own list of
// bases along with its name.
bool ComponentType::isA(std::string_view typeName) const {
    if (name_ == typeName) return true;
    for (const auto& b : bases_)
        if (b == typeName) return true;
    return false;
}

// Only designer fields and the enabled flag carry over; other members keep what the constructor
// gave them. Copied references still point at the source's targets until a remap. Null when the
// type has no factory, such as an abstract class.
std::unique_ptr<Component> ComponentType::clone(const Component& src) const {
    if (!factory_) return nullptr;
    auto c = factory_();
    for (const auto& f : fields_) f.copy(*c, src);
    c->setEnabled(src.enabled());
    return c;
}

const ComponentType* Registry::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::find(std::type_index cpp) const {
    std::lock_guard lock(mutex_);
    auto it = byCpp_.find(cpp);
    return it == byCpp_.end() ? nullptr : it->second;
}

// Comes out in name order, since the map is sorted.
std::vector<const ComponentType*> Registry::all() const {
    std::lock_guard lock(mutex_);
    std::vector<const ComponentType*> out;
    for (const auto& [name, t] : byName_) out.push_back(t);
    return out;
}

const Registry::MediaLoader* Registry::mediaLoader(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    auto it = media_.find(kind);
    return it == media_.end() ? nullptr : &it->second;
}

const ComponentType& Registry::insert(std::type_index cpp, std::unique_ptr<ComponentType> type) {
    std::lock_guard lock(mutex_);
    ComponentType* t = nullptr;
    if (auto it = byCpp_.find(cpp); it != byCpp_.end()) {
        t = it->second;
        // A full registration is never overwritten, and a bare one never replaces anything; only
        // bare followed by full goes on.
        if (!t->bare_ || type->bare_) return *t;
        // A bare type made on first use gets its real description, at the same address.
        if (auto n = byName_.find(t->name_); n != byName_.end() && n->second == t) byName_.erase(n);
        *t = std::move(*type);
    } else {
        t = type.get();
        types_.push_back(std::move(type));
        byCpp_[cpp] = t;
    }
    // `emplace` leaves a name already taken with its first holder; the later type is then found by
    // C++ type only.
    byName_.emplace(t->name_, t);
    // An unregistered target gives an empty name, so the loop below tries that field again at the
    // next insertion.
    auto nameOf = [&](std::type_index target) -> std::string {
        if (target == typeid(Component)) return "Component";
        auto found = byCpp_.find(target);
        return found == byCpp_.end() ? std::string() : found->second->name_;
    };
    // Reference fields name their target type once both are registered, in any order.
    for (auto& other : types_)
        for (auto& f : other->fields_)
            if (f.kind == FieldKind::Component && f.componentType.empty()) f.componentType = nameOf(f.componentCpp);
    return *t;
}

std::string Registry::demangledName(std::type_index cpp) {
    int status = 0;
    char* s = abi::__cxa_demangle(cpp.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && s) ? s : cpp.name();
    // The demangler allocates its result with malloc; on failure this is null, which `free`
    // accepts.
    std::free(s);
    // Keep the last part of a qualified name: "iron::Camera" → "Camera".
    auto pos = out.rfind("::");
    if (pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace iron
