// The loader's second phase: paths resolved against the whole built tree, and required fields left unset.
#include "platform/data/loader.h"

namespace iron::data {

// ---- paths

const PathIndex::Level& PathIndex::levelOf(const SceneObject* parent) {
    // Each sibling level is read once and then reused, so children must not be added, removed or
    // renamed while the index is in use. The keys are views that own no text, so the names must
    // stay in place as well.
    if (auto it = levels_.find(parent); it != levels_.end()) return it->second;
    Level level;
    auto add = [&level](SceneObject* o) {
        Slot& slot = level[o->name()];
        // The first sibling of a name is kept and all are counted, which lets walk tell a unique
        // name from a shared one without scanning again.
        if (!slot.first) slot.first = o;
        ++slot.count;
    };
    // A null parent stands for the level of the root objects, here and in nth and walk.
    if (!parent) {
        for (SceneObject* r : roots_) add(r);
    } else {
        for (const auto& c : parent->children())
            if (!c->isRemoved()) add(c.get());
    }
    return levels_.emplace(parent, std::move(level)).first->second;
}

namespace {

/// "Kid#2" → ("Kid", 2): the second of the siblings called "Kid". Zero when it is not so.
std::pair<std::string_view, size_t> numberedStep(std::string_view step) {
    size_t hash = step.rfind('#');
    // At most six digits may follow the '#', so the number cannot overflow: "Kid#123456" is
    // accepted, "Kid#1234567" is not. A '#' at either end does not count as a number.
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == step.size() || step.size() - hash > 7) return {};
    size_t n = 0;
    for (char c : step.substr(hash + 1)) {
        if (c < '0' || c > '9') return {};
        n = n * 10 + size_t(c - '0');
    }
    // "Kid#0" comes out as 0, which walk treats like a step without a number. "A#1#2" splits at
    // the last '#' into "A#1" and 2.
    return {step.substr(0, hash), n};
}

}  // namespace

// Counts from 1 in the same sibling order as levelOf, skipping removed children there too, so
// "Kid#1" is the first one. Null when there are fewer than n.
SceneObject* PathIndex::nth(const SceneObject* parent, std::string_view name, size_t n) const {
    size_t seen = 0;
    // The && makes `seen` grow only on a matching name, so siblings with other names do not use up
    // a number.
    auto pick = [&](SceneObject* o) { return o->name() == name && ++seen == n; };
    if (!parent) {
        for (SceneObject* r : roots_)
            if (pick(r)) return r;
    } else {
        for (const auto& c : parent->children())
            if (!c->isRemoved() && pick(c.get())) return c.get();
    }
    return nullptr;
}

// Follows `rest` one step at a time from `from`. `walked` is the path already covered and serves
// only the messages; it grows after a step succeeds, so an error names the last object that was
// found.
SceneObject* PathIndex::walk(const SceneObject* from, std::string_view rest, std::string walked,
                             std::string& error) {
    const std::string full = walked + "/" + std::string(rest);
    SceneObject* at = nullptr;
    const SceneObject* parent = from;
    while (true) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        // Reached by "/" alone, by a doubled slash as in "/A//B", and by a trailing one as in
        // "/A/".
        if (step.empty()) {
            error = "the path \"" + full + "\" has an empty step";
            return nullptr;
        }
        const Level& level = levelOf(parent);
        auto it = level.find(step);
        // Refused even when the shared name is only a middle step, since the rest of the path
        // could lead to different objects.
        if (it != level.end() && it->second.count > 1) {
            error = "the path \"" + full + "\" is not unique: " +
                    (parent ? "\"" + walked + "\" has " : std::string("there are ")) +
                    std::to_string(it->second.count) + (parent ? " children" : " root objects") + " called \"" +
                    std::string(step) + "\" (rename them, or write \"" + std::string(step) + "#2\" for the second)";
            return nullptr;
        }
        at = it != level.end() ? it->second.first : nullptr;
        if (!at) {
            // Exact names win; "Name#N" picks one of several siblings of the same name.
            auto [name, n] = numberedStep(step);
            // With two children called "Kid", "Kid#2" has no exact match, splits into "Kid" and 2,
            // and gets the second. An object really named "Kid#2" would have been found above.
            if (n > 0) at = nth(parent, name, n);
        }
        if (!at) {
            error = "no object at \"" + full + "\": " +
                    (parent ? "\"" + walked + "\" has no child \"" + std::string(step) + "\""
                            : "there is no root object \"" + std::string(step) + "\"");
            return nullptr;
        }
        parent = at;
        walked += "/" + std::string(step);
        if (slash == std::string_view::npos) return at;
        rest = rest.substr(slash + 1);
    }
}

SceneObject* PathIndex::find(std::string_view path, std::string& error) {
    if (path.empty() || path.front() != '/') {
        error = "a path starts at the root with \"/\", like \"/Canvas/Panel\"";
        return nullptr;
    }
    // The slash is cut off because walk puts one back in front of `rest` for its messages; "/A/B"
    // is walked as "A/B" and still shown as "/A/B".
    return walk(nullptr, path.substr(1), std::string(), error);
}

SceneObject* PathIndex::findBelow(SceneObject& start, std::string_view path, std::string& error) {
    // "." counts only as the whole path. Inside a longer path it is looked up like any other name.
    if (path == ".") return &start;
    if (path.empty() || path.front() == '/') {
        error = "an override path is relative to the instance, like \"Turret/Gun\" (\".\" for the instance itself)";
        return nullptr;
    }
    return walk(&start, path, start.path(), error);
}

// ---- references

void Loader::resolve(FileScope& fs) {
    if (fs.pending.empty()) return;
    // One index serves all references of the file, so they share the levels already read. It lives
    // only for this call, while the tree stands still.
    PathIndex index(fs.roots);
    for (PendingRef& p : fs.pending) resolveOne(p, index, fs);
    fs.pending.clear();
}

void Loader::resolveOne(PendingRef& p, PathIndex& index, FileScope& fs) {
    const FieldInfo& f = *p.field;
    const std::string label = p.owner->typeName() + "." + f.name;
    std::string error;
    SceneObject* target = index.find(p.path, error);
    if (!target) {
        problems_.add(fs.file, p.pointer, label + ": " + error);
        return;
    }
    // The slot is looked up now from the element's index instead of being remembered from the
    // reading, since a list that was resized in between may have moved its elements.
    void* slot = p.index < 0 ? f.address(*p.owner) : f.element(*p.owner, size_t(p.index));
    if (!slot) return;
    switch (f.kind) {
        case FieldKind::Object: *static_cast<ObjectRef*>(slot) = ObjectRef(target); return;
        case FieldKind::Pose: *static_cast<PoseRef*>(slot) = PoseRef(target); return;
        case FieldKind::Template: *static_cast<TemplateRef*>(slot) = TemplateRef(target); return;
        case FieldKind::Binding: {
            auto& b = *static_cast<Binding*>(slot);
            // readBinding made sure the type has the method; this makes sure the target object
            // carries such a component. If not, the binding stays stored without a target.
            if (!target->component(b.component)) {
                problems_.add(fs.file, p.pointer, "the binding's target \"" + p.path + "\" has no " + b.component +
                                                      " component to call " + b.method + " on");
                return;
            }
            b.target = ObjectRef(target);
            return;
        }
        case FieldKind::Component: {
            // The type named in the reference wins over the field's own. If both are empty, any
            // component that is not removed may be tried.
            const std::string& want = p.componentType.empty() ? f.componentType : p.componentType;
            bool sawType = false;
            for (const auto& c : target->components()) {
                if (c->isRemoved() || (!want.empty() && !c->type().isA(want))) continue;
                sawType = true;
                // assignComponent has the last word on whether the component fits. When it
                // declines, the search goes on, and `sawType` later separates "has the type, but
                // it does not fit the field" from "has no such component".
                if (f.assignComponent(slot, c.get())) return;
            }
            std::string fieldType = f.componentType.empty() ? std::string("component") : f.componentType;
            if (sawType)
                problems_.add(fs.file, p.pointer, label + ": the " + want + " on \"" + p.path + "\" is not a " + fieldType);
            else
                problems_.add(fs.file, p.pointer, label + ": \"" + p.path + "\" has no " +
                                                      (want.empty() ? fieldType : want) + " component");
            return;
        }
        default: return;
    }
}

// ---- required fields

namespace {

bool slotUnset(FieldKind kind, void* slot) {
    if (!slot) return true;
    switch (kind) {
        case FieldKind::String: return static_cast<std::string*>(slot)->empty();
        case FieldKind::Object:
        case FieldKind::Pose: return static_cast<ObjectRef*>(slot)->get() == nullptr;
        case FieldKind::Component: return static_cast<ComponentHandle*>(slot)->getComponent() == nullptr;
        case FieldKind::Template: return static_cast<TemplateRef*>(slot)->get() == nullptr;
        // Judged by the file name, not the decoded data, so media of a kind without a loader still
        // counts as set.
        case FieldKind::Media: return static_cast<MediaRef*>(slot)->file().empty();
        case FieldKind::Binding: return !static_cast<Binding*>(slot)->isSet();
        // Numbers, bools, vectors and colours hold some value at any time, so a single one is
        // never reported as unset.
        default: return false;
    }
}

bool fieldUnset(Component& c, const FieldInfo& f) {
    if (f.kind == FieldKind::Enum) return false;
    if (!f.array) return slotUnset(f.kind, f.address(c));
    size_t n = f.size(c);
    // An empty list counts as unset whatever its element kind, numbers included.
    if (n == 0) return true;
    // A list of bools has no addressable elements to inspect, so having any entry is enough.
    if (f.kind == FieldKind::Bool) return false;
    // One empty element is enough: a list of three objects whose second is null makes the whole
    // field unset.
    for (size_t i = 0; i < n; ++i)
        if (slotUnset(f.kind, f.element(c, i))) return true;
    return false;
}

}  // namespace

bool hasRequiredFields(const ComponentType& type) {
    for (const auto& f : type.fields())
        if (f.required) return true;
    return false;
}

std::vector<const FieldInfo*> unsetRequiredFields(Component& c) {
    std::vector<const FieldInfo*> out;
    for (const auto& f : c.type().fields())
        if (f.required && fieldUnset(c, f)) out.push_back(&f);
    return out;
}

// Must run after resolve, because a reference still waiting there holds nothing and would be
// reported as unset. Results go to `gaps`, apart from the problems in problems_.
void Loader::reportGaps(FileScope& fs, DataProblems& gaps) {
    for (const RequiredCheck& rc : fs.required) {
        for (const FieldInfo* f : unsetRequiredFields(*rc.component)) {
            std::string label = rc.component->typeName() + "." + f->name;
            // A component written in this file is pointed at by its own field, with the name
            // escaped because "/" separates the steps of a JSON pointer. One copied from a
            // template has no text here, so the pointer stays at the instance and the message
            // names the object.
            if (rc.direct)
                gaps.push_back({fs.file, rc.pointer + "/" + escapePointerToken(f->name), label + " must be set"});
            else
                gaps.push_back({fs.file, rc.pointer,
                                label + " on \"" + rc.component->object().path() +
                                    "\" must be set (it comes from the template: set it under \"overrides\")"});
        }
    }
}

}  // namespace iron::data
