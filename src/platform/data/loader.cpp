// The loader's objects: scene and template documents, objects, components, template instances,
// overrides.
#include "platform/data/loader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data/asset_paths.h"
#include "platform/engine/scene_manager.h"

namespace iron::data {

// ---- parsing

namespace {

std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

/// The part of nlohmann's message after "parse error at line L, column C: ".
std::string parseErrorDetail(const std::string& what) {
    // The search for ": " starts at "column " so that an earlier colon in the message can't match.
    // Messages without a position only lose their leading "[...] " tag, and those without a tag
    // are kept whole.
    size_t at = what.find("column ");
    if (at != std::string::npos) {
        size_t colon = what.find(": ", at);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

namespace {

/// Builds the document as nlohmann's own builder does and finds keys written twice in one
/// object on the way, which JSON readers silently drop (the last one wins): a designer's second
/// "components" list would just vanish. nlohmann's parser with a callback would do the same,
/// but it looks through the whole enclosing array at every object's end, so a list of a
/// million objects took minutes; this one does each step in constant time.
class CheckedBuilder {
  public:
    // `true` lets the inner parser throw on errors, which parseJson relies on. The file name and
    // problem list are held by reference, so both must outlive the builder.
    CheckedBuilder(Json& out, const std::string& file, ProblemList& problems)
        : dom_(out, true), file_(file), problems_(problems) {}

    bool null() { return value(dom_.null()); }
    bool boolean(bool v) { return value(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return value(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const std::string& text) {
        return value(dom_.number_float(v, text));
    }
    bool string(std::string& v) { return value(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return value(dom_.binary(v)); }
    bool start_object(std::size_t n) {
        // The frame is opened before the inner builder runs, so the keys or elements that follow
        // are booked on this object or array and not on the one around it.
        open(false);
        return dom_.start_object(n);
    }
    bool start_array(std::size_t n) {
        open(true);
        return dom_.start_array(n);
    }
    bool key(std::string& k) {
        if (depth_ > 0) {
            Frame& top = frames_[depth_ - 1];
            // Stored before the duplicate check because pointer() reads it: the problem has to
            // point at the key just met, not at the one before. A repeat is only reported;
            // building goes on, so one parse can find several.
            top.key = k;
            if (!top.keys.insert(top.key))
                problems_.add(file_, pointer(),
                              "the key \"" + top.key + "\" is written twice here; only one may be");
        }
        return dom_.key(k);
    }
    bool end_object() { return closed(dom_.end_object()); }
    bool end_array() { return closed(dom_.end_array()); }
    template <class Error>
    bool parse_error(std::size_t position, const std::string& token, const Error& error) {
        return dom_.parse_error(position, token, error);  // throws it
    }

  private:
    struct Frame {
        bool isArray = false;
        size_t index = 0;
        std::string key;
        KeySet keys;
    };
    // Called with the result of the inner builder, so the value is already stored when the
    // enclosing array's index moves on.
    bool value(bool ok) {
        elementDone();
        return ok;
    }
    // The frames of closed objects and arrays stay for the next ones at their depth, with
    // their storage, so that a file of many small objects does not allocate a key list for
    // each of them.
    void open(bool isArray) {
        // Grows only when the nesting is deeper than it has been so far. The reference below is
        // taken after this, since growing may move the frames.
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.isArray = isArray;
        f.index = 0;
        f.key.clear();
        f.keys.clear();
    }
    bool closed(bool ok) {
        // The frame is dropped first, so that elementDone advances the array around the closed
        // one. In [[1, 2], 3], closing the inner array moves the outer index to 1, which is where
        // the 3 stands.
        if (depth_ > 0) --depth_;
        elementDone();
        return ok;
    }
    void elementDone() {
        // Objects need no index, as their current key says where the parser is.
        if (depth_ > 0 && frames_[depth_ - 1].isArray) ++frames_[depth_ - 1].index;
    }
    // Joins the current key or index of each open frame. A second "b" in the second element of the
    // list "a" gives "/a/1/b". The text is built only when a problem is reported, so ordinary keys
    // don't pay for it.
    std::string pointer() const {
        std::string out;
        for (size_t i = 0; i < depth_; ++i) {
            const Frame& f = frames_[i];
            out += "/" + (f.isArray ? std::to_string(f.index) : escapePointerToken(f.key));
        }
        return out;
    }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::string& file_;
    ProblemList& problems_;
    std::vector<Frame> frames_;
    size_t depth_ = 0;  // frames_ in use: the objects and arrays open now
};

}  // namespace

void KeySet::clear() {
    list_.clear();
    // A set is only made for an object of many keys; clearing its buckets would cost every
    // small object after it as much, so it goes.
    if (!set_.empty()) set_ = {};
    compared_ = 0;
}

bool KeySet::insert(const std::string& key) {
    // An empty set means the keys are still in the short list, which is searched in order. Once
    // the set is filled it answers alone, and the list stays empty until clear(). False means that
    // the key was there already.
    if (set_.empty()) {
        for (const std::string& k : list_) {
            ++compared_;
            if (k == key) return false;
        }
        if (list_.size() < kListLimit) {
            list_.push_back(key);
            return true;
        }
        // Reached by the first new key that finds the list full: the listed keys move to the set,
        // then the new one joins them below.
        set_.insert(list_.begin(), list_.end());
        list_.clear();
    }
    // A lookup in the set counts as one comparison, whereas the list counts one for each key it
    // looks at.
    ++compared_;
    return set_.insert(key).second;
}

// `out` is written only when the text parses. Keys written twice add problems but still give true,
// so a caller that must refuse them has to compare the problem count from before and after, as
// loadTemplateFile does.
bool parseJson(std::string_view text, const std::string& file, Json& out, ProblemList& problems) {
    try {
        Json doc;
        CheckedBuilder builder(doc, file, problems);
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        true, true);
        out = std::move(doc);
        return true;
    } catch (const Json::parse_error& e) {
        // nlohmann counts the byte it stopped at from 1; the column points at that byte.
        auto [line, column] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        problems.add(file, "/",
                     "not JSON: line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": " + parseErrorDetail(e.what()));
    } catch (const std::exception& e) {
        // Takes the errors that aren't parse_error, such as nlohmann's out_of_range for a number
        // like 1e400. They carry no byte position, so no line is given.
        problems.add(file, "/", std::string("not JSON: ") + e.what());
    }
    return false;
}

std::string describeJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return v.dump();
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            // Texts of up to 40 bytes are shown whole. One of 41 is cut to 37 plus three dots, so
            // what is quoted stays within 40.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "the text \"" + s + "\"";
        }
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// ---- the template cache

std::shared_ptr<const SceneObject> TemplateCache::find(const std::string& name) const {
    // The shared pointer is copied under the lock, so the caller keeps its tree alive even if
    // clear() empties the cache right after.
    std::lock_guard lock(mutex_);
    auto it = roots_.find(name);
    return it == roots_.end() ? nullptr : it->second;
}

void TemplateCache::put(const std::string& name, std::shared_ptr<const SceneObject> root) {
    std::lock_guard lock(mutex_);
    roots_.emplace(name, std::move(root));  // two loads racing: the first tree stays
}

std::shared_ptr<const void> TemplateCache::findMedia(const std::string& kind,
                                                     const std::string& file) const {
    std::lock_guard lock(mutex_);
    // Keyed by kind and file together, so one file can be held as two different kinds of resource.
    auto it = media_.find({kind, file});
    return it == media_.end() ? nullptr : it->second;
}

void TemplateCache::putMedia(const std::string& kind, const std::string& file,
                             std::shared_ptr<const void> resource) {
    std::lock_guard lock(mutex_);
    // As with put, an entry that is already there stays, and the new resource is dropped.
    media_.emplace(std::make_pair(kind, file), std::move(resource));
}

void TemplateCache::clear() {
    std::lock_guard lock(mutex_);
    // Only the cache's own shares go; trees and media still held elsewhere live on.
    roots_.clear();
    media_.clear();
}

// ---- copies of template trees

void cloneInto(SceneObject& dst, const SceneObject& src, RemapTable& table,
               std::vector<Component*>& made) {
    // Pairs each original with its copy. References in the copies can't be redirected yet, because
    // they may lead to objects that are copied later; the caller does that with the table and
    // `made` once the whole tree is done.
    table.objects[&src] = &dst;
    dst.setName(src.name());
    dst.setTag(src.tag());
    dst.setActive(src.activeSelf());
    dst.setLocalPosition(src.localPosition());
    dst.setLocalRotation(src.localRotation());
    dst.setLocalScale(src.localScale());
    for (const auto& c : src.components()) {
        // Removed components and children aren't copied, so the table has no entry for them.
        if (c->isRemoved()) continue;
        const ComponentType& type = c->type();
        std::unique_ptr<Component> copy = type.clone(*c);
        if (!copy) continue;  // the loader never builds a type it cannot make
        Component& placed = dst.attach(std::move(copy), &type);
        table.components[c.get()] = &placed;
        made.push_back(&placed);
    }
    for (const auto& child : src.children()) {
        if (child->isRemoved()) continue;
        cloneInto(dst.createChild(child->name()), *child, table, made);
    }
}

// ---- documents

Loader::Loader(const DataOptions& options, TemplateCache& cache, DataProblems& problems)
    : options_(options), cache_(cache), problems_(problems) {}

std::string Loader::templateDisplayName(const std::string& name) const {
    return (options_.assetsDir / "templates" / name).string();
}

std::unique_ptr<Scene> Loader::buildScene(const Json& doc, const std::string& file,
                                          const std::string& name, DataProblems* gaps,
                                          SourceMap* sources) {
    // Success is judged by whether the problem count has grown. That lets the build go on after an
    // error and report as many problems as it can in one load, and still return nothing at the
    // end.
    size_t before = problems_.count();
    FileScope fs;
    fs.file = file;
    fs.sources = sources;
    // The objects are owned here until the load has succeeded. On failure they are destroyed with
    // this list, and no half-built scene comes into being.
    std::vector<std::unique_ptr<SceneObject>> roots;
    Where top;
    if (!doc.is_object()) {
        problems_.add(
            file, top,
            "a scene file holds an object: {\"objects\": [...]}, not " + describeJson(doc));
        return nullptr;
    }
    bool hasObjects = false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Where kw = top.child(it.key());
        if (it.key() != "objects") {
            problems_.add(file, kw,
                          "unknown key \"" + it.key() + "\": a scene file holds only \"objects\"");
            continue;
        }
        // Set before the list is checked, so that an "objects" of the wrong type isn't reported as
        // missing as well.
        hasObjects = true;
        const Json& list = it.value();
        if (!list.is_array()) {
            problems_.add(file, kw,
                          "\"objects\" is a list of objects [...], not " + describeJson(list));
            continue;
        }
        roots.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            auto o = std::make_unique<SceneObject>();
            fillObject(*o, list[i], kw.at(i), fs, 1);
            // The raw pointer stays good through the moves into `roots` and later into the scene,
            // because only the ownership moves, not the object.
            fs.roots.push_back(o.get());
            roots.push_back(std::move(o));
        }
    }
    if (!hasObjects) problems_.add(file, top, "a scene file needs \"objects\": [...]");
    reportLoadProgress(0.8f);
    // Runs once the whole list is built and fs.roots is complete, since a reference may name an
    // object that comes later in the file.
    resolve(fs);
    if (problems_.count() != before) return nullptr;
    auto scene = std::make_unique<Scene>(name);
    for (auto& o : roots) scene->adopt(std::move(o));
    // Comes after the problem check, so what it reports can't make this scene fail.
    if (gaps) reportGaps(fs, *gaps);
    return scene;
}

std::shared_ptr<const SceneObject> Loader::buildTemplate(const Json& doc, const std::string& file,
                                                         const std::string& key,
                                                         SourceMap* sources) {
    size_t before = problems_.count();
    // The key stays on the stack while this template is built, so templateNamed can see a nested
    // template leading back to it. It is popped before either return; a key left behind would make
    // later uses look like a cycle.
    stack_.push_back(key);
    FileScope fs;
    fs.file = file;
    // Turns off the collecting of required fields. A template may leave them open; they are
    // collected for the copies when a scene uses it.
    fs.isTemplate = true;
    fs.sources = sources;
    auto root = std::make_shared<SceneObject>();
    Where top;
    if (!doc.is_object()) {
        problems_.add(
            file, top,
            "a template file holds one object: {\"name\": ..., ...}, not " + describeJson(doc));
    } else {
        fillObject(*root, doc, top, fs, 1);
        fs.roots.push_back(root.get());
        resolve(fs);
    }
    stack_.pop_back();
    if (problems_.count() != before) return nullptr;
    return root;
}

std::shared_ptr<const SceneObject> Loader::loadTemplateFile(const std::string& key,
                                                            SourceMap* sources,
                                                            TemplateStatus& status,
                                                            std::string& error) {
    // The two failures are told apart for the caller. Missing means the file couldn't be read:
    // `error` says why and nothing has been reported yet. Failed means the problems are already in
    // the list under the template's own file.
    std::filesystem::path full = options_.assetsDir / "templates" / key;
    std::string text;
    if (!readWholeFile(full, text, error)) {
        status = TemplateStatus::Missing;
        return nullptr;
    }
    std::string display = templateDisplayName(key);
    // Taken before the parse, because buildTemplate counts only from its own start and would not
    // see what the parse reported.
    size_t before = problems_.count();
    Json doc;
    if (!parseJson(text, display, doc, problems_)) {
        status = TemplateStatus::Failed;
        return nullptr;
    }
    auto root = buildTemplate(doc, display, key, sources);
    if (problems_.count() != before)
        root.reset();  // the parse itself may have found duplicate keys
    status = root ? TemplateStatus::Ok : TemplateStatus::Failed;
    return root;
}

std::shared_ptr<const SceneObject> Loader::buildNamedTemplate(const std::string& name,
                                                              SourceMap* sources) {
    // Normalizing gives one key to different spellings of a path: "a/./b.json" and "a/b.json"
    // share a cache entry.
    std::string key = std::filesystem::path(name).lexically_normal().generic_string();
    TemplateStatus status;
    std::string error;
    auto root = loadTemplateFile(key, sources, status, error);
    if (status == TemplateStatus::Missing) problems_.add(templateDisplayName(key), "/", error);
    // The tree built here is returned even when the cache already holds another under this key,
    // because `sources` refers to the objects of this one.
    if (root) cache_.put(key, root);
    return root;
}

std::shared_ptr<const SceneObject> Loader::templateNamed(const std::string& name, FileScope& fs,
                                                         const Where& w) {
    if (std::string why = checkRelativePath(name); !why.empty()) {
        problems_.add(fs.file, w, "template \"" + name + "\": " + why);
        return nullptr;
    }
    std::string key = std::filesystem::path(name).lexically_normal().generic_string();
    // Looks for the template among those being built now. With a, b, c on the stack and c asking
    // for b, the message reads "b -> c -> b"; a is left out, as it isn't part of the cycle.
    // Without this check the loading would recurse until the nesting limit.
    if (auto on = std::find(stack_.begin(), stack_.end(), key); on != stack_.end()) {
        std::string cycle;
        for (auto it = on; it != stack_.end(); ++it) cycle += *it + " -> ";
        problems_.add(fs.file, w, "template cycle: " + cycle + key);
        return nullptr;
    }
    if (auto root = cache_.find(key)) return root;
    // A template that failed once isn't read again. Each further use gets the short message at its
    // own place, while the details stay reported once, with the template's file.
    if (auto failed = failed_.find(key); failed != failed_.end()) {
        problems_.add(fs.file, w, failed->second);
        return nullptr;
    }
    // Counts the templates being built at this moment. It comes after the cache lookup, so a
    // finished template can be used at any depth.
    if (stack_.size() >= kMaxTemplateNesting) {
        problems_.add(fs.file, w,
                      "templates lead more than " + std::to_string(kMaxTemplateNesting) +
                          " files deep at \"" + name + "\"");
        return nullptr;
    }
    TemplateStatus status;
    std::string error;
    // No source map is passed on: the caller works with copies of this tree, and fillInstance
    // records those at the instance.
    auto root = loadTemplateFile(key, nullptr, status, error);
    if (!root) {
        std::string message =
            status == TemplateStatus::Missing
                ? "template \"" + name + "\": " + error + " (" + templateDisplayName(key) + ")"
                : "template \"" + name + "\" has problems (reported with its file)";
        failed_[key] = message;
        problems_.add(fs.file, w, message);
        return nullptr;
    }
    cache_.put(key, root);
    // Asks the cache again instead of returning `root`, since another load may have stored its
    // tree first; this way both use the same one.
    return cache_.find(key);
}

// ---- objects

bool readVec3(const Json& v, Vec3& out) {
    // `out` is written only after all three numbers have passed, so a refused value leaves it as
    // it was.
    if (!v.is_array() || v.size() != 3) return false;
    float c[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        double d = v[i].get<double>();
        // Numbers beyond the range of a float, such as 1e39, are refused before the conversion,
        // whose result would be undefined. The negated test also catches NaN, for which each
        // comparison is false.
        if (!(std::abs(d) <= double(std::numeric_limits<float>::max()))) return false;
        c[i] = float(d);
    }
    out = Vec3(c[0], c[1], c[2]);
    return true;
}

namespace {

constexpr const char* kObjectKeys =
    "an object has name, tag, active, position, rotation, scale, components and children";
constexpr const char* kInstanceKeys =
    "a template instance has template, name, tag, active, position, rotation, scale, overrides, "
    "components and children";

}  // namespace

// False means only that the key is unknown. A known key with a bad value is reported here and
// still gives true, so the caller doesn't call it unknown on top. `depth` is handed on to the
// children, and `named` is changed by the "name" key alone.
bool Loader::applyObjectKey(SceneObject& o, const std::string& key, const Json& v, const Where& kw,
                            FileScope& fs, int depth, bool& named) {
    if (key == "name") {
        if (!v.is_string()) {
            problems_.add(fs.file, kw, "the name is a text, not " + describeJson(v));
        } else {
            const std::string& name = v.get_ref<const std::string&>();
            if (name.empty())
                problems_.add(fs.file, kw, "the name is empty");
            else if (name.find('/') != std::string::npos)
                problems_.add(
                    fs.file, kw,
                    "the name \"" + name + "\" holds a \"/\", which separates the steps of paths");
            else
                o.setName(name);
            // Set even when the text was refused, so that the caller doesn't also complain of a
            // missing name.
            named = true;
        }
    } else if (key == "tag") {
        if (v.is_string())
            o.setTag(v.get<std::string>());
        else
            problems_.add(fs.file, kw, "the tag is a text, not " + describeJson(v));
    } else if (key == "active") {
        if (v.is_boolean())
            o.setActive(v.get<bool>());
        else
            problems_.add(fs.file, kw, "\"active\" is true or false, not " + describeJson(v));
    } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 value;
        if (!readVec3(v, value)) {
            problems_.add(fs.file, kw, "\"" + key + "\" is [x, y, z], not " + describeJson(v));
        } else if (key == "position") {
            o.setLocalPosition(value);
        } else if (key == "rotation") {
            o.setLocalEulerAngles(value);
        } else {
            o.setLocalScale(value);
        }
    } else if (key == "components") {
        addComponents(o, v, kw, fs);
    } else if (key == "children") {
        addChildren(o, v, kw, fs, depth);
    } else {
        return false;
    }
    return true;
}

void Loader::fillObject(SceneObject& o, const Json& j, const Where& w, FileScope& fs, int depth) {
    // Tested before anything else, as this is what bounds the recursion through addChildren. Roots
    // start at 1 and each level adds 1; an object at exactly the limit is still read.
    if (depth > kMaxObjectDepth) {
        problems_.add(fs.file, w,
                      "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        return;
    }
    if (!j.is_object()) {
        problems_.add(fs.file, w, "expected an object {\"name\": ...}, got " + describeJson(j));
        return;
    }
    if (fs.sources) fs.sources->set(&o, w.render());
    // Instances take their own way, whatever the position of "template" among the keys: their keys
    // must be applied on top of the copied tree, and the name may come from the template.
    if (j.contains("template")) {
        fillInstance(o, j, w, fs, depth);
        return;
    }
    bool named = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        Where kw = w.child(it.key());
        if (!applyObjectKey(o, it.key(), it.value(), kw, fs, depth, named))
            problems_.add(fs.file, kw, "unknown key \"" + it.key() + "\" (" + kObjectKeys + ")");
    }
    if (!named) problems_.add(fs.file, w, "an object needs a \"name\"");
}

void Loader::fillInstance(SceneObject& o, const Json& j, const Where& w, FileScope& fs, int depth) {
    // The caller has made sure that the key exists; on a constant document, [] must not be used
    // with a missing one.
    const Json& name = j["template"];
    Where tw = w.child("template");
    std::shared_ptr<const SceneObject> root;
    if (!name.is_string())
        problems_.add(fs.file, tw, "\"template\" names a template file, not " + describeJson(name));
    else
        root = templateNamed(name.get<std::string>(), fs, tw);
    // Without a template the instance's own keys are still read below, so their problems show up
    // in the same load. Only the overrides are passed over, since their paths would have nothing
    // to lead to.
    if (root) {
        RemapTable table;
        std::vector<Component*> made;
        cloneInto(o, *root, table, made);
        // References inside the template now point into this copy of it.
        for (Component* c : made)
            for (const auto& f : c->type().fields())
                if (f.remap) f.remap(*c, table);
        // Everything copied from the template is found at the instance that asked for it.
        std::string here = (fs.sources || !fs.isTemplate) ? w.render() : std::string();
        // Collected only when the file is a scene; inside a template this waits until a scene
        // copies it. The `false` marks a component that came with a template, where noteComponent
        // passes `true` for one written in the file itself.
        for (Component* c : made)
            if (!fs.isTemplate && hasRequiredFields(c->type()))
                fs.required.push_back({c, here, false});
        if (fs.sources)
            for (const auto& [from, to] : table.objects) fs.sources->set(to, here);
    }
    // Starts as true because the template brings a name; an instance need not give one.
    bool named = true;
    const Json* overrides = nullptr;
    Where ow = w.child("overrides");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "template") continue;
        if (it.key() == "overrides") {
            overrides = &it.value();
            continue;
        }
        Where kw = w.child(it.key());
        if (!applyObjectKey(o, it.key(), it.value(), kw, fs, depth, named))
            problems_.add(fs.file, kw, "unknown key \"" + it.key() + "\" (" + kInstanceKeys + ")");
    }
    // Overrides last, so they can reach children the instance adds as well.
    if (overrides && root) applyOverrides(o, *overrides, ow, fs);
}

void Loader::addChildren(SceneObject& o, const Json& v, const Where& w, FileScope& fs, int depth) {
    if (!v.is_array()) {
        problems_.add(fs.file, w,
                      "\"children\" is a list of objects [...], not " + describeJson(v));
        return;
    }
    // "Object" is a placeholder until the child's own "name" key replaces it. An entry that turns
    // out to be faulty leaves its child in place, but the problem it reports makes the whole load
    // fail.
    for (size_t i = 0; i < v.size(); ++i)
        fillObject(o.createChild("Object"), v[i], w.at(i), fs, depth + 1);
}

// Called once the component's keys have been read. The place is rendered to text only if a source
// map or a required field needs it.
void Loader::noteComponent(Component& c, const Where& w, FileScope& fs) {
    if (fs.sources) fs.sources->set(&c, w.render());
    if (!fs.isTemplate && hasRequiredFields(c.type()))
        fs.required.push_back({&c, w.render(), true});
}

void Loader::addComponents(SceneObject& o, const Json& v, const Where& w, FileScope& fs) {
    if (!v.is_array()) {
        problems_.add(fs.file, w,
                      "\"components\" is a list [{\"type\": ...}], not " + describeJson(v));
        return;
    }
    // A faulty entry is reported and skipped, and the rest of the list is still read.
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& cj = v[i];
        Where cw = w.at(i);
        if (!cj.is_object()) {
            problems_.add(fs.file, cw,
                          "a component is an object {\"type\": ...}, not " + describeJson(cj));
            continue;
        }
        // Looked up ahead of the other keys, because they can't be understood before the type is
        // known. "type" may therefore stand anywhere in the object.
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string()) {
            problems_.add(fs.file, cw, "a component needs a \"type\" naming its component type");
            continue;
        }
        const std::string& typeName = t->get_ref<const std::string&>();
        const ComponentType* type = registry().find(typeName);
        if (!type) {
            problems_.add(fs.file, cw.child("type"), "unknown component type \"" + typeName + "\"");
            continue;
        }
        if (!type->canCreate()) {
            problems_.add(fs.file, cw.child("type"),
                          "component type \"" + typeName + "\" cannot be made from a file");
            continue;
        }
        Component& c = o.attach(type->create(), type);
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            Where kw = cw.child(key);
            // Belongs to the component itself and is handled before the field lookup, so a type's
            // own field called "enabled" would not be reached from a file.
            if (key == "enabled") {
                if (it->is_boolean())
                    c.setEnabled(it->get<bool>());
                else
                    problems_.add(fs.file, kw,
                                  "\"enabled\" is true or false, not " + describeJson(*it));
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) {
                problems_.add(fs.file, kw, typeName + " has no field \"" + key + "\"");
                continue;
            }
            readField(c, *f, *it, kw, fs);
        }
        noteComponent(c, cw, fs);
    }
}

// ---- overrides of template instances

void Loader::applyOverrides(SceneObject& root, const Json& v, const Where& w, FileScope& fs) {
    if (!v.is_object()) {
        problems_.add(
            fs.file, w,
            "\"overrides\" maps paths inside the instance to changes, {\".\": {...}}, not " +
                describeJson(v));
        return;
    }
    // One index serves all the overrides. That holds because an override can neither rename
    // objects nor add children, so no path changes while the loop runs.
    PathIndex index({&root});
    for (auto it = v.begin(); it != v.end(); ++it) {
        Where kw = w.child(it.key());
        std::string error;
        SceneObject* target = index.findBelow(root, it.key(), error);
        if (!target) {
            problems_.add(fs.file, kw, error);
            continue;
        }
        applyOverride(*target, it.value(), kw, fs);
    }
}

void Loader::applyOverride(SceneObject& target, const Json& v, const Where& w, FileScope& fs) {
    if (!v.is_object()) {
        problems_.add(fs.file, w,
                      "an override is an object {\"components\": {...}}, not " + describeJson(v));
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        Where kw = w.child(key);
        // applyObjectKey wants a name flag and a depth, but only "name" and "children" use them,
        // and neither gets past the test below. Its result can be ignored too, as the five keys
        // passed on are known to it.
        bool unused = true;
        if (key == "tag" || key == "active" || key == "position" || key == "rotation" ||
            key == "scale") {
            applyObjectKey(target, key, it.value(), kw, fs, 0, unused);
            continue;
        }
        // "name" and "children" end up here as well, which keeps the paths in the caller's index
        // valid.
        if (key != "components") {
            problems_.add(
                fs.file, kw,
                "unknown key \"" + key +
                    "\" (an override has tag, active, position, rotation, scale and components)");
            continue;
        }
        // Unlike the list in an object, this maps type names to fields: an override changes
        // components that are there and never attaches new ones.
        if (!it->is_object()) {
            problems_.add(fs.file, kw,
                          "\"components\" of an override maps component types to fields, not " +
                              describeJson(*it));
            continue;
        }
        for (auto ct = it->begin(); ct != it->end(); ++ct) {
            Where tw = kw.child(ct.key());
            Component* c = target.component(ct.key());
            if (!c) {
                problems_.add(
                    fs.file, tw,
                    "\"" + target.path() + "\" has no " + ct.key() + " component to override");
                continue;
            }
            if (!ct->is_object()) {
                problems_.add(fs.file, tw,
                              "the fields to override are an object {\"field\": value}, not " +
                                  describeJson(*ct));
                continue;
            }
            // Only the fields named here are written; the others keep the values copied from the
            // template. References were already turned to the copy by then, so these values
            // replace the finished ones.
            for (auto ft = ct->begin(); ft != ct->end(); ++ft) {
                Where fw = tw.child(ft.key());
                if (ft.key() == "enabled") {
                    if (ft->is_boolean())
                        c->setEnabled(ft->get<bool>());
                    else
                        problems_.add(fs.file, fw,
                                      "\"enabled\" is true or false, not " + describeJson(*ft));
                    continue;
                }
                const FieldInfo* f = c->type().field(ft.key());
                if (!f)
                    problems_.add(fs.file, fw,
                                  c->typeName() + " has no field \"" + ft.key() + "\"");
                else
                    readField(*c, *f, *ft, fw, fs);
            }
        }
    }
}

}  // namespace iron::data
