// Field values as JSON: every field kind, references by path, floats in their shortest form.
#include "platform/data/field_json.h"

#include <charconv>
#include <cstdlib>

#include "platform/core/float_text.h"
#include "platform/engine/scene.h"

namespace iron::data {

namespace {

/// The path of `o`, each step its name, or "Name#N" where N-1 earlier siblings share the
/// name. `clash` is set when such a step is itself the name of a sibling (the path would
/// lead there instead).
std::string pathFor(const SceneObject& o, const Scene* scene, const SceneObject* root, bool& clash) {
    // Built from the target upward, each step put in front, so the text ends up reading from the
    // root down.
    std::string out;
    // A template's paths start at its root, even when that root sits inside a scene.
    for (const SceneObject* at = &o; at; at = at == root ? nullptr : at->parent()) {
        std::vector<const SceneObject*> siblings;
        // With no siblings listed the count below stays 0, so a template's root is written by its
        // bare name.
        if (at == root) {
            // the root alone: nothing to tell apart
        } else if (at->parent()) {
            // Removed siblings are left out here and below, so the numbers count live objects
            // only.
            for (const auto& c : at->parent()->children())
                if (!c->isRemoved()) siblings.push_back(c.get());
        } else if (scene && at->scene() == scene) {
            for (const auto& r : scene->roots())
                if (!r->isRemoved()) siblings.push_back(r.get());
        }
        // The comma expression counts each sibling of this name and stops to note the count when
        // it meets the object itself. For siblings A, B, A and the last A, `same` runs 1, 2 and
        // `index` becomes 2, giving "A#2".
        size_t same = 0, index = 0;
        for (const SceneObject* s : siblings)
            if (s->name() == at->name() && (++same, s == at)) index = same;
        std::string step = at->name();
        // As soon as a name is shared, the first holder gets a number too: "A#1", not plain "A".
        if (same > 1) {
            step += "#" + std::to_string(index);
            for (const SceneObject* s : siblings) clash = clash || s->name() == step;
        }
        out = "/" + step + out;
    }
    return out;
}

OrderedJson vec(Vec3 v) { return OrderedJson::array({shortestFloat(v.x), shortestFloat(v.y), shortestFloat(v.z)}); }

// Writes the plain path when the target is what a search for the field's component type on that
// object finds first, and a path with a type name otherwise.
OrderedJson componentRef(const ComponentHandle& h, const FieldInfo& f, const RefNamer& refs,
                         std::vector<std::string>& notes) {
    Component* target = h.getComponent();
    if (!target) return nullptr;
    OrderedJson path = refs.pathOf(&target->object(), notes);
    // Null here means the object lies outside the tree; pathOf has already noted that.
    if (path.is_null()) return path;
    // An empty type accepts any live component. On an object holding A then B, a field without a
    // component type gets the plain path for A, but {"path": ..., "component": "B"} for B.
    auto firstOf = [&](const std::string& type) -> Component* {
        for (const auto& c : target->object().components())
            if (!c->isRemoved() && (type.empty() || c->type().isA(type))) return c.get();
        return nullptr;
    };
    if (firstOf(f.componentType) == target) return path;
    // Not the first of the field's type on its object: name its own type as well.
    if (firstOf(target->typeName()) != target)
        notes.push_back(f.name + ": only the first " + target->typeName() + " of \"" + path.get<std::string>() +
                        "\" can be named in a file");
    return OrderedJson{{"path", path}, {"component", target->typeName()}};
}

// Writes one value, a whole field or one array element. `slot` must point at the storage type that
// belongs to `kind`, since the casts check nothing.
OrderedJson value(FieldKind kind, const FieldInfo& f, void* slot, const RefNamer& refs,
                  std::vector<std::string>& notes) {
    switch (kind) {
        case FieldKind::Bool: return *static_cast<bool*>(slot);
        case FieldKind::Int: return *static_cast<int32_t*>(slot);
        case FieldKind::Float: return shortestFloat(*static_cast<float*>(slot));
        case FieldKind::String: return *static_cast<std::string*>(slot);
        case FieldKind::Vec3: return vec(*static_cast<Vec3*>(slot));
        case FieldKind::Color: {
            const Color& c = *static_cast<Color*>(slot);
            return OrderedJson::array({shortestFloat(c.r), shortestFloat(c.g), shortestFloat(c.b), shortestFloat(c.a)});
        }
        case FieldKind::Object:
        case FieldKind::Pose: return refs.pathOf(static_cast<ObjectRef*>(slot)->get(), notes);
        case FieldKind::Component: return componentRef(*static_cast<ComponentHandle*>(slot), f, refs, notes);
        case FieldKind::Template: {
            const auto& t = *static_cast<TemplateRef*>(slot);
            // A template that came from a file is named by that file; only one without a file is
            // named by its object's path.
            if (!t.file().empty()) return t.file();
            return refs.pathOf(t.sceneObject().get(), notes);
        }
        case FieldKind::Media: {
            const auto& m = *static_cast<MediaRef*>(slot);
            return m.file().empty() ? OrderedJson(nullptr) : OrderedJson(m.file());
        }
        case FieldKind::Binding: {
            const auto& b = *static_cast<Binding*>(slot);
            if (!b.isSet()) return nullptr;
            OrderedJson target = refs.pathOf(b.target.get(), notes);
            // Reached both for a binding whose target is gone, where pathOf stays silent, and for
            // one whose target is outside, where this note follows pathOf's own.
            if (target.is_null()) {
                notes.push_back(f.name + ": the binding " + b.describe() + " has no target and is left out");
                return nullptr;
            }
            OrderedJson out{{"target", target}, {"call", b.component + "." + b.method}};
            // When the argument holds none of these three types, the "arg" key is left out.
            if (auto* i = std::get_if<int32_t>(&b.arg)) out["arg"] = *i;
            else if (auto* x = std::get_if<float>(&b.arg)) out["arg"] = shortestFloat(*x);
            else if (auto* s = std::get_if<std::string>(&b.arg)) out["arg"] = *s;
            return out;
        }
        // fieldToJson handles enums before it gets here, because their names hang on the field and
        // not on the slot.
        case FieldKind::Enum: return nullptr;
    }
    return nullptr;
}

}  // namespace

bool RefNamer::inside(const SceneObject& o) const {
    if (o.isRemoved()) return false;
    // A root takes precedence over the scene: objects of the same scene but outside the root's
    // subtree count as outside. With neither set, nothing is inside.
    if (root_) return &o == root_ || o.isDescendantOf(*root_);
    return scene_ && o.scene() == scene_;
}

OrderedJson RefNamer::pathOf(const SceneObject* target, std::vector<std::string>& notes) const {
    // An empty reference is an ordinary value, so it becomes null without a note.
    if (!target) return nullptr;
    if (!inside(*target)) {
        if (markOutside_) return "outside:" + target->path();
        notes.push_back("a reference to \"" + target->path() + "\", outside what is written, is left out");
        return nullptr;
    }
    bool clash = false;
    std::string path = pathFor(*target, scene_, root_, clash);
    if (clash) notes.push_back("the path \"" + path + "\" names another object as well, so it will not load back");
    return path;
}

double shortestFloat(float value) {
    char buf[64];
    // The last byte is held back for the terminator that strtod needs. Reading the short text back
    // as a double is what makes the JSON writer print 0.1 for 0.1f; a plain widening would carry
    // the float's rounding error into the file.
    auto [end, ec] = floatToChars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return double(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

OrderedJson fieldToJson(const Component& constC, const FieldInfo& f, const RefNamer& refs,
                        std::vector<std::string>& notes) {
    // The registry's accessors take a mutable component; nothing here changes it.
    Component& c = const_cast<Component&>(constC);
    if (f.kind == FieldKind::Enum) {
        int v = f.getEnum(c);
        const auto& names = f.enumInfo->names;
        // A value outside the name list is still written, as its number, so that it isn't lost;
        // the note tells of it.
        if (v >= 0 && size_t(v) < names.size()) return names[size_t(v)];
        notes.push_back(f.name + ": the value " + std::to_string(v) + " has no name");
        return v;
    }
    if (!f.array) return value(f.kind, f, f.address(c), refs, notes);
    OrderedJson out = OrderedJson::array();
    // std::vector<bool> packs its elements into bits, so there is no bool to point a slot at, and
    // these arrays can't take the element path below.
    if (f.kind == FieldKind::Bool) {
        for (bool b : *static_cast<std::vector<bool>*>(f.address(c))) out.push_back(b);
        return out;
    }
    size_t n = f.size(c);
    for (size_t i = 0; i < n; ++i) out.push_back(value(f.kind, f, f.element(c, i), refs, notes));
    return out;
}

}  // namespace iron::data
