// Scene and template files: JSON under assets/ turned into scene trees through the component registry.
//
// What it offers
//   - SceneFiles reads assets/scenes/<Name>.json and template files (assets/templates/...,
//     each loaded once and cached). It builds the whole tree first and resolves references
//     afterwards, so a reference may point forward. Every problem is reported as
//     "file: /json/pointer: message", all of a file's problems in one pass; a file with any
//     problem yields no tree at all.
//   - installSceneFiles() makes the engine's scene loading (by name, and in the background
//     on the loader's worker) read these files; findAssetsDir() says where assets/ is.
//   - writeSceneJson() / writeTemplateJson() turn a tree back into JSON that loads to an
//     equal tree; sameTree() tells whether two trees are equal.
//   - runCheckCommand() is `ironshift check [FILE...]`; game modules add their own checks of
//     designer data with registerGameCheck().
// Who calls it: app/ at start-up (installSceneFiles, the check command), tools and tests.
// When: after every component type is registered (the registry says what a file may hold).
// Threads: a SceneFiles may load on the main thread and the loader's worker at once (its
// template cache is locked); media loaders set with registry().setMediaLoader() must
// therefore be callable from the worker too.
// The format itself is described in docs/data-format.md.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"

namespace iron {

/// One problem in a data file.
struct DataProblem {
    std::string file;
    /// JSON pointer to the offending value; "/" when the problem is the whole file.
    std::string pointer;
    std::string message;
    /// "file: /json/pointer: message".
    std::string text() const;
};
using DataProblems = std::vector<DataProblem>;

/// Where the objects and components of a loaded tree were written in their file.
class SourceMap {
public:
    /// The JSON pointer of the object, or "/" when unknown. Objects that came from a template
    /// instance point at the instance.
    std::string pointerOf(const SceneObject& object) const { return find(&object); }
    /// The JSON pointer of the component ("/objects/0/components/1"), or its object's.
    std::string pointerOf(const Component& component) const;
    /// Whether the component was written in the file itself (not copied from a template).
    bool writtenInFile(const Component& component) const { return pointers_.count(&component) > 0; }
    void set(const void* what, std::string pointer) { pointers_[what] = std::move(pointer); }
    bool empty() const { return pointers_.empty(); }

private:
    std::string find(const void* what) const;
    std::unordered_map<const void*, std::string> pointers_;
};

struct DataOptions {
    /// The assets folder: template names are relative to its templates/, media files to it.
    std::filesystem::path assetsDir;
    /// Fill the SourceMap of each result (the check command and game checks need it).
    bool keepSources = false;
};

struct SceneLoadResult {
    /// The scene, not live yet; null when there is any problem.
    std::unique_ptr<Scene> scene;
    DataProblems problems;
    /// Required fields left unset. The scene still loads (reading such a field raises an
    /// error naming it), but `ironshift check` fails on them.
    DataProblems gaps;
    SourceMap sources;
    bool ok() const { return scene != nullptr; }
};

struct TemplateLoadResult {
    /// The root of a detached tree that is only ever copied; null when there is any problem.
    std::shared_ptr<const SceneObject> root;
    DataProblems problems;
    SourceMap sources;
    bool ok() const { return root != nullptr; }
};

/// Reads scene and template files of one assets folder.
class SceneFiles {
public:
    explicit SceneFiles(DataOptions options);
    ~SceneFiles();
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    const DataOptions& options() const { return options_; }

    /// assets/scenes/<name>.json; the scene is called `name`.
    SceneLoadResult loadScene(const std::string& name);
    /// A scene file anywhere; the scene is called after the file's stem.
    SceneLoadResult loadSceneFile(const std::filesystem::path& file);
    /// `text` as the contents of `file` (the name problems carry; the scene is named after
    /// its stem).
    SceneLoadResult loadSceneText(std::string_view text, const std::string& file);

    /// A template by its name under assets/templates ("EnemyTank.json"); cached, so every
    /// later call (and every template field naming it) shares the same tree.
    TemplateLoadResult loadTemplate(const std::string& name);
    /// A template file anywhere (one under assets/templates counts as that template).
    TemplateLoadResult loadTemplateFile(const std::filesystem::path& file);
    TemplateLoadResult loadTemplateText(std::string_view text, const std::string& file);

    /// Forgets the cached templates (trees already handed out stay valid).
    void clearCache();

    struct Cache;

private:
    DataOptions options_;
    std::unique_ptr<Cache> cache_;
};

/// The scene as JSON text that loads back to an equal tree. Template instances come out
/// expanded; references to objects outside the scene are written as null and reported in
/// `problems` (file: the scene's name).
std::string writeSceneJson(const Scene& scene, DataProblems* problems = nullptr);
/// A detached tree (a template) as the text of a template file.
std::string writeTemplateJson(const SceneObject& root, DataProblems* problems = nullptr);

/// Whether two trees hold the same objects, switches, transforms, components and field
/// values, references compared by their paths. `difference` says where they first differ.
bool sameTree(const Scene& a, const Scene& b, std::string* difference = nullptr);
bool sameTree(const SceneObject& a, const SceneObject& b, std::string* difference = nullptr);

/// Makes `engine`'s scene loading read <assetsDir>/scenes/<name>.json. Problems go to the
/// error log and fail the load; unset required fields are logged as warnings.
std::shared_ptr<SceneFiles> installSceneFiles(const std::filesystem::path& assetsDir,
                                              Engine& engine = iron::engine());

/// The assets folder: `overrideDir` when given (as it is, even when it does not exist);
/// otherwise the first of assets/ next to the program, one or two levels up from it, or in
/// the source tree, that holds scenes/ or templates/. Empty when none does.
std::string findAssetsDir(const std::string& argv0, const std::string& overrideDir = {});

// ---- `ironshift check`

/// What a game check sees of one valid file, and where it reports.
class GameCheckContext {
public:
    GameCheckContext(std::string file, const Scene* scene, const SceneObject* templateRoot,
                     const SourceMap& sources, DataProblems& out);
    const std::string& file() const { return file_; }
    /// The scene, or null when the file is a template.
    const Scene* scene() const { return scene_; }
    /// The template's root, or null when the file is a scene.
    const SceneObject* templateRoot() const { return templateRoot_; }
    /// Every component whose type is (or inherits from) `typeName`, in scene order, on active
    /// and inactive objects alike.
    std::vector<Component*> componentsOf(std::string_view typeName) const;
    const SourceMap& sources() const { return sources_; }

    void report(const std::string& pointer, const std::string& message);
    void report(const SceneObject& object, const std::string& message);
    /// At the component's field: "/objects/2/components/0/TotalKillrsArray".
    void report(const Component& component, std::string_view field, const std::string& message);

private:
    std::string file_;
    const Scene* scene_;
    const SceneObject* templateRoot_;
    const SourceMap& sources_;
    DataProblems& out_;
};

/// A check of the limits the game puts on designer data, run by `ironshift check` on every
/// file that loads without problems.
using GameCheck = std::function<void(GameCheckContext&)>;
/// Adds (or replaces) the check called `name`. Game modules call it at registration.
void registerGameCheck(const std::string& name, GameCheck check);
void removeGameCheck(const std::string& name);
std::vector<std::string> gameCheckNames();

struct CheckReport {
    int files = 0;
    DataProblems problems;
    bool ok() const { return problems.empty(); }
};

/// Checks the files (folders: every .json under them): loads each as a scene or a template
/// (by its folder, scenes/ or templates/, else by its contents), reports unset required
/// fields of scenes, and runs the game checks.
CheckReport checkFiles(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& assetsDir);

/// `check [--assets DIR] [FILE|FOLDER...]`: everything under assets/ when no file is named.
/// Prints every problem as "file: /json/pointer: message" and a summary to `out`; usage
/// errors to `err`. Returns 0 when all files are valid, 1 when not, 2 for a bad command line.
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::string& argv0 = {});

}  // namespace iron
