// Writing trees back to scene and template files: the same format the loader reads.
#include <cmath>
#include <unordered_map>

#include "platform/data/data.h"
#include "platform/data/field_json.h"
#include "platform/data/problems.h"

namespace iron {

namespace {

using data::OrderedJson;

/// Euler angles rounded to a ten-thousandth of a degree: far below what the eye or the
/// rotation comparison can tell, and it keeps files free of 89.99999.
float tidyAngle(float degrees) {
    // The rounding is done in double because a float times 10000 would lose the digits being
    // rounded.
    float a = float(std::round(double(degrees) * 1e4) / 1e4);
    // Rounding can lift 359.99997 to 360, which is written as the equal angle 0.
    if (a >= 360.0f) a -= 360.0f;
    return a == 0.0f ? 0.0f : a;  // no "-0.0"
}

// Builds the JSON of one tree by recursion: object calls itself for children and component for
// what is attached. The pointer is passed down alongside, so that a note names the place in the
// written file. The RefNamer is held by reference and must outlive the writer.
class Writer {
public:
    Writer(std::string file, const data::RefNamer& refs, DataProblems* problems)
        : file_(std::move(file)), refs_(refs), problems_(problems) {}

    OrderedJson object(const SceneObject& o, const std::string& pointer) {
        OrderedJson j;
        j["name"] = o.name();
        // From here on a value is written only when it differs from its default. The defaults
        // tested here must agree with those the loader assumes, or a skipped value changes on
        // reading back.
        if (o.tag() != "Untagged") j["tag"] = o.tag();
        if (!o.activeSelf()) j["active"] = false;
        Vec3 p = o.localPosition();
        if (p.x != 0 || p.y != 0 || p.z != 0) j["position"] = vec(p);
        Quat q = o.localRotation();
        // The comparison is exact, so a rotation very close to none is still written, possibly as
        // three zeros after tidyAngle.
        if (!(q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0)) {
            Vec3 e = o.localEulerAngles();
            j["rotation"] = vec({tidyAngle(e.x), tidyAngle(e.y), tidyAngle(e.z)});
        }
        Vec3 s = o.localScale();
        if (s.x != 1 || s.y != 1 || s.z != 1) j["scale"] = vec(s);
        OrderedJson components = OrderedJson::array();
        for (const auto& c : o.components()) {
            if (c->isRemoved()) continue;
            // The index counts the components written so far, not the place in o.components(). If
            // the first is removed, the second gets "/components/0", which is where it stands in
            // the file.
            std::string at = pointer + "/components/" + std::to_string(components.size());
            components.push_back(component(*c, at));
        }
        if (!components.empty()) j["components"] = std::move(components);
        OrderedJson children = OrderedJson::array();
        for (const auto& child : o.children()) {
            if (child->isRemoved()) continue;
            // Children are numbered by what has been written, for the same reason as components.
            children.push_back(object(*child, pointer + "/children/" + std::to_string(children.size())));
        }
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

private:
    static OrderedJson vec(Vec3 v) {
        return OrderedJson::array({data::shortestFloat(v.x), data::shortestFloat(v.y), data::shortestFloat(v.z)});
    }

    OrderedJson component(const Component& c, const std::string& pointer) {
        const ComponentType& type = c.type();
        // The component is written all the same; the note only tells the caller.
        if (!type.canCreate()) note(pointer, "a " + type.name() + " cannot be made from a file, so it will not load back");
        OrderedJson j;
        j["type"] = type.name();
        if (!c.enabled()) j["enabled"] = false;
        // Only what differs from a new component is written, as a designer would.
        const Component* fresh = defaultOf(type);
        // The fresh component belongs to no scene or template, so its references are named without
        // either.
        data::RefNamer none(nullptr, nullptr, false);
        for (const auto& f : type.fields()) {
            std::vector<std::string> notes;
            OrderedJson v = data::fieldToJson(c, f, refs_, notes);
            // Notes are passed on before the comparison with the default, so they are reported
            // even for a field that is then left out.
            for (const auto& n : notes) note(pointer + "/" + data::escapePointerToken(f.name), n);
            if (fresh) {
                std::vector<std::string> ignored;
                // The two values are compared as JSON, so a difference that the written form does
                // not show counts as none.
                if (v == data::fieldToJson(*fresh, f, none, ignored)) continue;
            }
            j[f.name] = std::move(v);
        }
        return j;
    }

    const Component* defaultOf(const ComponentType& type) {
        auto it = defaults_.find(&type);
        // One fresh instance per type is kept for the life of the writer. A type that cannot be
        // created is stored as null, and then all its fields are written.
        if (it == defaults_.end())
            it = defaults_.emplace(&type, type.canCreate() ? type.create() : nullptr).first;
        return it->second.get();
    }

    void note(const std::string& pointer, const std::string& message) {
        // A caller that passes null for the problems gets the JSON without the notes.
        if (problems_) problems_->push_back({file_, pointer, message});
    }

    std::string file_;
    const data::RefNamer& refs_;
    DataProblems* problems_;
    std::unordered_map<const ComponentType*, std::unique_ptr<Component>> defaults_;
};

std::string dump(const OrderedJson& j) {
    // With the replace handler, invalid UTF-8 in a name becomes a replacement character, where the
    // default handler would throw.
    return j.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace

std::string writeSceneJson(const Scene& scene, DataProblems* problems) {
    data::RefNamer refs(&scene, nullptr, false);
    // There is no file path here, so notes carry the scene's name in its place.
    Writer writer(scene.name(), refs, problems);
    OrderedJson objects = OrderedJson::array();
    for (const auto& r : scene.roots()) {
        if (r->isRemoved()) continue;
        objects.push_back(writer.object(*r, "/objects/" + std::to_string(objects.size())));
    }
    // "objects" is written even when the scene is empty, unlike "components" and "children".
    return dump(OrderedJson{{"objects", std::move(objects)}});
}

std::string writeTemplateJson(const SceneObject& root, DataProblems* problems) {
    data::RefNamer refs(nullptr, &root, false);
    Writer writer(root.name(), refs, problems);
    // The root's pointer is empty, so its first child is at "/children/0".
    return dump(writer.object(root, ""));
}

}  // namespace iron
