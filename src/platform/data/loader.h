// The loader: builds detached trees from parsed JSON through the registry, then resolves
// references.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/data/data.h"
#include "platform/data/problems.h"
#include "platform/engine/registry.h"

namespace iron::data {

using Json = nlohmann::json;

/// Objects may nest this deep in one file (deeper is surely a mistake, and the tree code
/// recurses).
inline constexpr int kMaxObjectDepth = 100;
/// Template instances and template fields may lead this many files deep.
inline constexpr size_t kMaxTemplateNesting = 32;

/// Parses `text`, allowing // and /* */ comments. On failure reports
/// "not JSON: line L, column C: ..." at "/" of `file` and returns false.
bool parseJson(std::string_view text, const std::string& file, Json& out, ProblemList& problems);

/// The keys of one JSON object read so far, to find one written twice. A handful sit in a
/// list; past that they go into a hash set, so an object of many keys costs what its keys do.
class KeySet {
  public:
    /// False when `key` was there already.
    bool insert(const std::string& key);
    /// Forgets every key, keeping the storage for the next object's.
    void clear();
    /// Keys looked at so far (tests tell a linear reading from a quadratic one by it).
    size_t keysCompared() const { return compared_; }

  private:
    static constexpr size_t kListLimit = 16;
    std::vector<std::string> list_;
    std::unordered_set<std::string> set_;
    size_t compared_ = 0;
};

/// "a string", "3.5", "an array": what a value is, for messages.
std::string describeJson(const Json& value);

/// Templates already built, by their name under assets/templates, and media files already
/// decoded, by kind and file name: each is read once for every load that follows.
class TemplateCache {
  public:
    std::shared_ptr<const SceneObject> find(const std::string& name) const;
    void put(const std::string& name, std::shared_ptr<const SceneObject> root);
    /// The decoded file, or null when it was not decoded yet.
    std::shared_ptr<const void> findMedia(const std::string& kind, const std::string& file) const;
    void putMedia(const std::string& kind, const std::string& file,
                  std::shared_ptr<const void> resource);
    void clear();

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const SceneObject>> roots_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> media_;
};

/// Finds objects by path in a tree being loaded. Each step must name exactly one child, so
/// a path through two siblings of the same name is refused rather than guessed; "Kid#2"
/// names the second of several siblings called "Kid".
class PathIndex {
  public:
    explicit PathIndex(std::vector<SceneObject*> roots) : roots_(std::move(roots)) {}
    /// The object at "/A/B/C"; null with `error` set when there is none or a step is unclear.
    SceneObject* find(std::string_view path, std::string& error);
    /// The object at "B/C" below `start` ("." is `start` itself).
    SceneObject* findBelow(SceneObject& start, std::string_view path, std::string& error);

  private:
    struct Slot {
        SceneObject* first = nullptr;
        int count = 0;
    };
    using Level = std::unordered_map<std::string_view, Slot>;
    const Level& levelOf(const SceneObject* parent);
    SceneObject* nth(const SceneObject* parent, std::string_view name, size_t n) const;
    SceneObject* walk(const SceneObject* from, std::string_view rest, std::string walked,
                      std::string& error);

    std::vector<SceneObject*> roots_;
    std::unordered_map<const SceneObject*, Level> levels_;
};

/// A reference that is resolved once the whole file is built, so it may point forward.
struct PendingRef {
    Component* owner = nullptr;
    const FieldInfo* field = nullptr;
    long index = -1;  // -1: the field itself, else the array element
    std::string path;
    std::string componentType;  // a component reference's explicit type, a binding's type
    std::string pointer;
};

/// A component with required fields, to see after resolving whether they were all set.
struct RequiredCheck {
    Component* component = nullptr;
    std::string pointer;  // the component's, or the template instance's it came from
    bool direct = true;   // written in this file rather than copied from a template
};

/// One file being built.
struct FileScope {
    std::string file;
    bool isTemplate = false;
    SourceMap* sources = nullptr;
    std::vector<SceneObject*> roots;
    std::vector<PendingRef> pending;
    std::vector<RequiredCheck> required;
};

/// Deep copy of a detached tree into `dst`, recording what became what; references are not
/// remapped yet.
void cloneInto(SceneObject& dst, const SceneObject& src, RemapTable& table,
               std::vector<Component*>& made);

/// Required fields of `c` that hold nothing.
std::vector<const FieldInfo*> unsetRequiredFields(Component& c);
bool hasRequiredFields(const ComponentType& type);

/// [x, y, z] with numbers that fit a float.
bool readVec3(const Json& v, Vec3& out);

/// One load: a scene or a template with everything it leads to.
class Loader {
  public:
    Loader(const DataOptions& options, TemplateCache& cache, DataProblems& problems);

    /// A scene from its document; null when any problem was found.
    std::unique_ptr<Scene> buildScene(const Json& doc, const std::string& file,
                                      const std::string& name, DataProblems* gaps,
                                      SourceMap* sources);
    /// The template called `name` under assets/templates, built anew (not from the cache,
    /// so that `sources` can be filled) but cached afterwards. Null when it has problems.
    std::shared_ptr<const SceneObject> buildNamedTemplate(const std::string& name,
                                                          SourceMap* sources);
    /// A template from a document that is not under assets/templates; `key` identifies it.
    std::shared_ptr<const SceneObject> buildTemplate(const Json& doc, const std::string& file,
                                                     const std::string& key, SourceMap* sources);
    /// What a template name is shown as in problems: <assets>/templates/<name>.
    std::string templateDisplayName(const std::string& name) const;

  private:
    // objects (loader.cpp)
    void fillObject(SceneObject& o, const Json& j, const Where& w, FileScope& fs, int depth);
    void fillInstance(SceneObject& o, const Json& j, const Where& w, FileScope& fs, int depth);
    bool applyObjectKey(SceneObject& o, const std::string& key, const Json& v, const Where& kw,
                        FileScope& fs, int depth, bool& named);
    void addComponents(SceneObject& o, const Json& v, const Where& w, FileScope& fs);
    void addChildren(SceneObject& o, const Json& v, const Where& w, FileScope& fs, int depth);
    void applyOverrides(SceneObject& root, const Json& v, const Where& w, FileScope& fs);
    void applyOverride(SceneObject& target, const Json& v, const Where& w, FileScope& fs);
    void noteComponent(Component& c, const Where& w, FileScope& fs);
    std::shared_ptr<const SceneObject> templateNamed(const std::string& name, FileScope& fs,
                                                     const Where& w);
    enum class TemplateStatus { Ok, Missing, Failed };
    std::shared_ptr<const SceneObject> loadTemplateFile(const std::string& key, SourceMap* sources,
                                                        TemplateStatus& status, std::string& error);

    // field values (loader_fields.cpp)
    void readField(Component& c, const FieldInfo& f, const Json& v, const Where& w, FileScope& fs);
    void readValue(Component& c, const FieldInfo& f, long index, void* slot, const Json& v,
                   const Where& w, FileScope& fs);
    void readReference(Component& c, const FieldInfo& f, long index, void* slot, const Json& v,
                       const Where& w, FileScope& fs);
    void readTemplate(Component& c, const FieldInfo& f, long index, void* slot, const Json& v,
                      const Where& w, FileScope& fs);
    void readMedia(const FieldInfo& f, void* slot, const Json& v, const Where& w, FileScope& fs);
    void readBinding(Component& c, const FieldInfo& f, long index, void* slot, const Json& v,
                     const Where& w, FileScope& fs);
    void wrongKind(const Component& c, const FieldInfo& f, const std::string& expected,
                   const Json& v, const Where& w, FileScope& fs);
    bool readPath(const Json& v, std::string& path, std::string& error);

    // references (loader_resolve.cpp)
    void resolve(FileScope& fs);
    void resolveOne(PendingRef& p, PathIndex& index, FileScope& fs);
    void reportGaps(FileScope& fs, DataProblems& gaps);

    const DataOptions& options_;
    TemplateCache& cache_;
    ProblemList problems_;
    std::vector<std::string> stack_;                       // templates being built, outermost first
    std::unordered_map<std::string, std::string> failed_;  // template → what its users are told
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> media_;
};

}  // namespace iron::data
