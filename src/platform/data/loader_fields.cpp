// The loader's field values: every field kind read from JSON into the component's member.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/data/asset_paths.h"
#include "platform/data/loader.h"

namespace iron::data {

namespace {

// Turns JSON values into component members, with the field's kind deciding which reader and which
// cast apply. readField deals with enums and lists and hands each remaining value to readValue,
// which writes plain values straight into the slot. Paths to objects cannot be followed while the
// tree is still growing, so the reference, template and binding readers queue a PendingRef in the
// FileScope for the resolving phase. Bad input is reported to problems_ and reading goes on, so
// one load can gather many problems.
bool readFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Written as a negated <= so that NaN, for which the comparison is false, is refused along
    // with numbers too large for a float, such as 1e39. `out` is written only on success.
    if (!(std::abs(d) <= double(std::numeric_limits<float>::max()))) return false;
    out = float(d);
    return true;
}

bool readInt(const Json& v, int32_t& out) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // nlohmann's is_number_integer is also true for unsigned numbers, so these are taken first and
    // compared as uint64_t; read as int64_t, a huge value could wrap to a negative one. 2147483647
    // passes and 2147483648 does not.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(hi)) return false;
        out = int32_t(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) return false;
        out = int32_t(i);
        return true;
    }
    if (v.is_number_float()) {
        // 5.0 is a whole number too; designers write it.
        double d = v.get<double>();
        // Both limits are exact as doubles, and the range test comes before the cast because
        // converting an out-of-range double to int32_t is undefined. 5.0 becomes 5, while 5.5
        // fails the floor test.
        if (!(d >= double(lo) && d <= double(hi)) || std::floor(d) != d) return false;
        out = int32_t(d);
        return true;
    }
    return false;
}

bool readColor(const Json& v, Color& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    // Read into a local array first, so a bad component leaves `out` as it was. Alpha starts at 1:
    // [0.5, 0, 0] gives (0.5, 0, 0, 1). Components are not limited to 0..1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
        if (!readFloat(v[i], c[i])) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

std::string fieldLabel(const Component& c, const FieldInfo& f) { return c.typeName() + "." + f.name; }

}  // namespace

// Only reports. The member is left to the caller, which writes nothing for the refused value, so
// in a list the other elements are still read.
void Loader::wrongKind(const Component& c, const FieldInfo& f, const std::string& expected, const Json& v,
                       const Where& w, FileScope& fs) {
    problems_.add(fs.file, w, fieldLabel(c, f) + ": expected " + expected + ", got " + describeJson(v));
}

void Loader::readField(Component& c, const FieldInfo& f, const Json& v, const Where& w, FileScope& fs) {
    // Enums are settled before the array test because they are stored through setEnum rather than
    // through a typed slot. That is why readValue has nothing to do for them.
    if (f.kind == FieldKind::Enum) {
        const auto& names = f.enumInfo->names;
        if (v.is_string()) {
            auto it = std::find(names.begin(), names.end(), v.get_ref<const std::string&>());
            if (it != names.end()) {
                // The stored number is the position in `names`: with names "Left" and "Right", the
                // text "Right" stores 1. The match is exact, so "right" falls through to the
                // message listing the choices.
                f.setEnum(c, int(it - names.begin()));
                return;
            }
        }
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        wrongKind(c, f, "one of " + list, v, w, fs);
        return;
    }
    if (!f.array) {
        // Index -1 marks the field itself, as PendingRef expects; list elements pass their
        // position instead.
        readValue(c, f, -1, f.address(c), v, w, fs);
        return;
    }
    if (!v.is_array()) {
        wrongKind(c, f, "a list [...]", v, w, fs);
        return;
    }
    // Sized before any element is read, because element(c, i) needs the element to exist. A
    // refused element still keeps its place, so later ones do not shift.
    f.resize(c, v.size());
    // std::vector<bool> packs its values into bits that have no address of their own, so no bool*
    // slot can be passed to readValue. The bits are set through the vector here.
    if (f.kind == FieldKind::Bool) {
        auto& bits = *static_cast<std::vector<bool>*>(f.address(c));
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].is_boolean()) bits[i] = v[i].get<bool>();
            else wrongKind(c, f, "true or false", v[i], w.at(i), fs);
        }
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) readValue(c, f, long(i), f.element(c, i), v[i], w.at(i), fs);
}

// `slot` must point at the member type that belongs to f.kind, since the casts below are
// unchecked. `index` matters only to the readers that queue a PendingRef.
void Loader::readValue(Component& c, const FieldInfo& f, long index, void* slot, const Json& v, const Where& w,
                       FileScope& fs) {
    switch (f.kind) {
        case FieldKind::Bool:
            if (v.is_boolean()) *static_cast<bool*>(slot) = v.get<bool>();
            else wrongKind(c, f, "true or false", v, w, fs);
            return;
        case FieldKind::Int:
            if (!readInt(v, *static_cast<int32_t*>(slot)))
                wrongKind(c, f, "a whole number from -2147483648 to 2147483647", v, w, fs);
            return;
        case FieldKind::Float:
            if (!readFloat(v, *static_cast<float*>(slot))) wrongKind(c, f, "a number that fits a float", v, w, fs);
            return;
        case FieldKind::String:
            if (v.is_string()) *static_cast<std::string*>(slot) = v.get<std::string>();
            else wrongKind(c, f, "a text in quotes", v, w, fs);
            return;
        case FieldKind::Vec3:
            if (!readVec3(v, *static_cast<Vec3*>(slot))) wrongKind(c, f, "a vector [x, y, z] of numbers", v, w, fs);
            return;
        case FieldKind::Color:
            if (!readColor(v, *static_cast<Color*>(slot)))
                wrongKind(c, f, "a colour [r, g, b] or [r, g, b, a]", v, w, fs);
            return;
        case FieldKind::Object:
        case FieldKind::Pose:
        case FieldKind::Component: readReference(c, f, index, slot, v, w, fs); return;
        case FieldKind::Template: readTemplate(c, f, index, slot, v, w, fs); return;
        case FieldKind::Media: readMedia(f, slot, v, w, fs); return;
        case FieldKind::Binding: readBinding(c, f, index, slot, v, w, fs); return;
        case FieldKind::Enum: return;  // handled by readField
    }
}

// On failure `error` holds only a description of what was expected, for the caller to build its
// message around. `path` may already hold the refused text by then, so use it only when this
// returns true.
bool Loader::readPath(const Json& v, std::string& path, std::string& error) {
    if (!v.is_string()) {
        error = "a path in quotes, like \"/Canvas/Panel\"";
        return false;
    }
    path = v.get<std::string>();
    if (path.empty() || path.front() != '/') {
        error = "a path from the root, starting with \"/\", like \"/Canvas/Panel\"";
        return false;
    }
    return true;
}

void Loader::readReference(Component& c, const FieldInfo& f, long index, void* slot, const Json& v, const Where& w,
                           FileScope& fs) {
    // Null takes effect at once by clearing the slot and queues nothing, so no later step fills it
    // again.
    if (v.is_null()) {
        if (f.kind == FieldKind::Component) static_cast<ComponentHandle*>(slot)->reset();
        else static_cast<ObjectRef*>(slot)->reset();
        return;
    }
    PendingRef p{&c, &f, index, {}, {}, {}};
    std::string expected;
    const Json* pathValue = &v;
    // Only component fields accept the object form. For an object or pose field a JSON object goes
    // on to readPath, which refuses it as not being a string.
    if (f.kind == FieldKind::Component && v.is_object()) {
        // {"path": "/Canvas/Panel", "component": "Image"} picks a type more precise than the field's.
        auto path = v.find("path");
        auto type = v.find("component");
        // An unknown key is reported but does not stop the reading, so a missing path or a wrong
        // type in the same reference shows up in the same run.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "path" && it.key() != "component")
                problems_.add(fs.file, w.child(it.key()),
                              "unknown key \"" + it.key() + "\" (a component reference has path and component)");
        if (path == v.end()) {
            wrongKind(c, f, "a \"path\" in the reference", v, w, fs);
            return;
        }
        pathValue = &*path;
        if (type != v.end()) {
            // This checks only that the type is registered. Whether the target has such a
            // component, and whether it fits the field, is decided in resolveOne.
            if (!type->is_string() || !registry().find(type->get<std::string>())) {
                problems_.add(fs.file, w.child("component"),
                              "unknown component type " + describeJson(*type) + " in the reference");
                return;
            }
            p.componentType = type->get<std::string>();
        }
    }
    if (!readPath(*pathValue, p.path, expected)) {
        wrongKind(c, f, expected + (f.kind == FieldKind::Component ? " (or null)" : " or null"), *pathValue, w, fs);
        return;
    }
    // The place is rendered to text now because PendingRef keeps a string rather than the Where,
    // and resolveOne still has to point at this value. The queued entry also holds raw pointers to
    // the component and its field, so both must outlive the resolving.
    p.pointer = w.render();
    fs.pending.push_back(std::move(p));
}

void Loader::readTemplate(Component& c, const FieldInfo& f, long index, void* slot, const Json& v, const Where& w,
                          FileScope& fs) {
    auto& ref = *static_cast<TemplateRef*>(slot);
    if (v.is_null()) {
        ref = TemplateRef();
        return;
    }
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
        wrongKind(c, f, "a template file name (\"Coin.json\"), a path to a scene object (\"/Templates/Coin\") or null",
                  v, w, fs);
        return;
    }
    const std::string& text = v.get_ref<const std::string&>();
    // The first character decides the meaning: "/Templates/Coin" is an object in this tree and
    // waits for the resolving, while "Coin.json" is a template name and is fetched at once.
    if (text.front() == '/') {
        fs.pending.push_back(PendingRef{&c, &f, index, text, {}, w.render()});
        return;
    }
    // When no template comes back, the field keeps the value it had.
    if (auto root = templateNamed(text, fs, w)) ref = TemplateRef(text, std::move(root));
}

void Loader::readMedia(const FieldInfo& f, void* slot, const Json& v, const Where& w, FileScope& fs) {
    auto& ref = *static_cast<MediaRef*>(slot);
    if (v.is_null()) {
        ref = MediaRef();
        return;
    }
    if (!v.is_string()) {
        problems_.add(fs.file, w, "expected a " + f.mediaKind + " file name under assets/ (\"audio/shot.wav\") or null, got " +
                                      describeJson(v));
        return;
    }
    const std::string& file = v.get_ref<const std::string&>();
    // Must come before the name is joined to assetsDir: with std::filesystem, an absolute path on
    // the right of / replaces the left side. A non-empty answer is the reason for refusing the
    // name.
    if (std::string why = checkRelativePath(file); !why.empty()) {
        problems_.add(fs.file, w, f.mediaKind + " \"" + file + "\": " + why);
        return;
    }
    auto key = std::make_pair(f.mediaKind, file);
    // A hit may hold a null resource, stored when the kind has no loader. The iterator is
    // therefore what tells whether the file was seen, not the pointer.
    if (auto it = media_.find(key); it != media_.end()) {
        ref = MediaRef(file, it->second);
        return;
    }
    // Decoded by an earlier load of these files: sounds and pictures are read once.
    if (auto decoded = cache_.findMedia(f.mediaKind, file)) {
        // Copied into this load's map before the pointer is moved into the field; the other order
        // would store null.
        media_[key] = decoded;
        ref = MediaRef(file, std::move(decoded));
        return;
    }
    std::filesystem::path full = options_.assetsDir / file;
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // so that case is reported as a missing file too.
    if (!std::filesystem::is_regular_file(full, ec)) {
        problems_.add(fs.file, w, "missing " + f.mediaKind + " file \"" + file + "\" (no " + full.string() + ")");
        return;
    }
    std::shared_ptr<const void> resource;
    if (const Registry::MediaLoader* found = registry().mediaLoader(f.mediaKind); found && *found) {
        Registry::MediaLoader load = *found;
        std::string error;
        // An exception becomes the error text and leaves `resource` null, so a loader that throws
        // and one that returns null are reported by the same branch. Neither is remembered:
        // another field naming the file tries again and reports its own place.
        try {
            resource = load(full.string(), &error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!resource) {
            problems_.add(fs.file, w, "cannot load " + f.mediaKind + " \"" + file + "\"" +
                                          (error.empty() ? std::string() : ": " + error));
            return;
        }
    }
    // With no loader for the kind (headless tools), the file name is kept and checked only.
    media_[key] = resource;
    // Null stays out of the shared cache, where findMedia uses it to mean "not decoded yet". A
    // later load that does have a loader can then still decode the file.
    if (resource) cache_.putMedia(f.mediaKind, file, resource);
    ref = MediaRef(file, std::move(resource));
}

void Loader::readBinding(Component& c, const FieldInfo& f, long index, void* slot, const Json& v, const Where& w,
                         FileScope& fs) {
    auto& binding = *static_cast<Binding*>(slot);
    if (v.is_null()) {
        binding = Binding();
        return;
    }
    if (!v.is_object()) {
        wrongKind(c, f, "a binding {\"target\": \"/Path\", \"call\": \"Type.Method\", \"arg\": ...} or null", v, w, fs);
        return;
    }
    // Built aside and moved into the field only after every check, so a refused binding leaves the
    // old value whole.
    Binding b;
    std::string targetPath;
    bool ok = true, hasTarget = false, hasCall = false, hasArg = false;
    const MethodInfo* method = nullptr;
    // nlohmann::json keeps object keys sorted, so "arg" is seen before "call" whatever the file's
    // order. The argument can therefore be compared with the method only after the loop.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        Where kw = w.child(key);
        if (key == "target") {
            hasTarget = true;
            std::string expected;
            if (!readPath(*it, targetPath, expected)) {
                problems_.add(fs.file, kw, "the target is " + expected + ", not " + describeJson(*it));
                ok = false;
            }
        } else if (key == "call") {
            hasCall = true;
            std::string call = it->is_string() ? it->get<std::string>() : std::string();
            // The last dot splits, so "A.B.Run" means method "Run" of type "A.B". "Run", ".Run"
            // and "Run." are refused, as one half would be missing.
            size_t dot = call.rfind('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
                problems_.add(fs.file, kw, "the call is \"Type.Method\", like \"GameManager.BtnAction\", not " +
                                               describeJson(*it));
                ok = false;
                continue;
            }
            b.component = call.substr(0, dot);
            b.method = call.substr(dot + 1);
            const ComponentType* type = registry().find(b.component);
            if (!type) {
                problems_.add(fs.file, kw, "unknown component type \"" + b.component + "\" in the call");
                ok = false;
            } else if (!(method = type->method(b.method))) {
                problems_.add(fs.file, kw, b.component + " has no method \"" + b.method + "\" to call");
                ok = false;
            }
        } else if (key == "arg") {
            hasArg = true;
            const Json& a = *it;
            int32_t i = 0;
            float x = 0;
            // true and false become the integers 1 and 0. A number written with a fraction stays a
            // float, so 5.0 is a float here although readInt would take it for an int field.
            if (a.is_string()) b.arg = a.get<std::string>();
            else if (a.is_boolean()) b.arg = int32_t(a.get<bool>() ? 1 : 0);
            else if (a.is_number_float() && readFloat(a, x)) b.arg = x;
            else if (!a.is_number_float() && readInt(a, i)) b.arg = i;
            else {
                problems_.add(fs.file, kw, "the argument is a number that fits 32 bits, true, false or a text, not " +
                                               describeJson(a));
                ok = false;
            }
        } else {
            problems_.add(fs.file, kw, "unknown key \"" + key + "\" (a binding has target, call and arg)");
            ok = false;
        }
    }
    if (!hasTarget) problems_.add(fs.file, w, "a binding needs a \"target\" object");
    if (!hasCall) problems_.add(fs.file, w, "a binding needs a \"call\": \"Type.Method\"");
    // Past this point `method` is not null: a call was given, and a failed lookup would have
    // cleared `ok`.
    if (!ok || !hasTarget || !hasCall) return;
    ArgKind given = argKindOf(b.arg);
    if (hasArg && method->arg == ArgKind::None) {
        problems_.add(fs.file, w.child("arg"), b.component + "." + b.method + " takes no argument");
        return;
    }
    if (hasArg && given != method->arg) {
        // Only int to float is converted, so 3 for a float method becomes 3.0. A float for an int
        // method is refused, even 3.0.
        if (method->arg == ArgKind::Float && given == ArgKind::Int) {
            b.arg = float(std::get<int32_t>(b.arg));
        } else {
            problems_.add(fs.file, w.child("arg"), b.component + "." + b.method + " takes " +
                                                       argKindName(method->arg) + ", not " + argKindName(given));
            return;
        }
    }
    binding = std::move(b);
    // The binding is already stored but has no target yet; resolveOne fills that in. `b` has been
    // moved from, so the type name is read from `binding`.
    fs.pending.push_back(PendingRef{&c, &f, index, targetPath, binding.component, w.child("target").render()});
}

}  // namespace iron::data
