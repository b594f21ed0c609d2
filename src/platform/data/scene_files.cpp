// SceneFiles: reading scene and template files of one assets folder, and the engine's scene reader.
#include <system_error>

#include "platform/core/log.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data.h"
#include "platform/data/loader.h"
#include "platform/engine/scene_manager.h"

namespace iron {

// Loads scenes and templates, and gives the engine a reader that finds scenes by name. Loads from
// a file read the text first and pass it to the matching text method, which parses it and lets a
// data::Loader build the tree. Named templates go through the loader directly, after a look in the
// cache. Problems gather in the result, and a result that has one carries no scene or root. The
// loads of one SceneFiles share its template cache, which clearCache empties.
struct SceneFiles::Cache {
    data::TemplateCache templates;
};

namespace {

bool plainSceneName(const std::string& name) {
    // The name becomes a single file name under assets/scenes, so "menus/Main" is refused for its
    // slash. An embedded null character is refused too, since it could cut the path short in a
    // system call.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

/// Runs one load, turning anything it throws into a problem: a bad file never takes the
/// process down.
template <class Fn>
void guarded(DataProblems& problems, const std::string& file, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // An exception carries no place in the document, so the problem points at the whole of it.
        problems.push_back({file, "/", std::string("the file could not be loaded: ") + e.what()});
    }
}

}  // namespace

SceneFiles::SceneFiles(DataOptions options) : options_(std::move(options)), cache_(std::make_unique<Cache>()) {}

// Defaulted here because deleting the unique_ptr's Cache needs the complete type, which the header
// does not have.
SceneFiles::~SceneFiles() = default;

void SceneFiles::clearCache() { cache_->templates.clear(); }

SceneLoadResult SceneFiles::loadScene(const std::string& name) {
    if (!plainSceneName(name)) {
        SceneLoadResult r;
        r.problems.push_back({name, "/", "a scene is named plainly, like \"GamePlay\", without folders"});
        return r;
    }
    std::filesystem::path file = options_.assetsDir / "scenes" / (name + ".json");
    std::string text, error;
    if (!data::readWholeFile(file, text, error)) {
        SceneLoadResult r;
        r.problems.push_back({file.string(), "/", error + ": there is no scene \"" + name + "\""});
        return r;
    }
    return loadSceneText(text, file.string());  // the stem, and so the scene's name, is `name`
}

SceneLoadResult SceneFiles::loadSceneFile(const std::filesystem::path& file) {
    std::string text, error;
    if (!data::readWholeFile(file, text, error)) {
        SceneLoadResult r;
        r.problems.push_back({file.string(), "/", error});
        return r;
    }
    return loadSceneText(text, file.string());
}

SceneLoadResult SceneFiles::loadSceneText(std::string_view text, const std::string& file) {
    SceneLoadResult r;
    data::ProblemList list(r.problems);
    data::Json doc;
    // The list writes straight into r.problems, so the early return already carries the parse
    // errors.
    if (!data::parseJson(text, file, doc, list)) return r;
    reportLoadProgress(0.4f);
    guarded(r.problems, file, [&] {
        data::Loader loader(options_, cache_->templates, r.problems);
        // The scene is named after its file: "scenes/GamePlay.json" gives "GamePlay".
        std::string name = std::filesystem::path(file).stem().string();
        r.scene = loader.buildScene(doc, file, name, &r.gaps, options_.keepSources ? &r.sources : nullptr);
    });
    // The loader can report problems and still return a scene, so an incomplete one is dropped
    // here. Gaps do not count as problems and leave the scene in place.
    if (!r.problems.empty()) r.scene.reset();
    return r;
}

TemplateLoadResult SceneFiles::loadTemplate(const std::string& name) {
    TemplateLoadResult r;
    data::Loader loader(options_, cache_->templates, r.problems);
    // The path is checked before it is normalised or used as a cache key.
    if (std::string why = data::checkRelativePath(name); !why.empty()) {
        r.problems.push_back({loader.templateDisplayName(name), "/", why});
        return r;
    }
    // Different spellings of one path must share a cache entry: "ui/./Panel" and "ui/Panel" both
    // become "ui/Panel".
    std::string key = std::filesystem::path(name).lexically_normal().generic_string();
    // A cache hit returns only the root, so when sources are wanted the template goes through the
    // loader to have r.sources filled.
    if (!options_.keepSources)
        if (auto root = cache_->templates.find(key)) {
            r.root = std::move(root);
            return r;
        }
    guarded(r.problems, loader.templateDisplayName(key), [&] {
        r.root = loader.buildNamedTemplate(key, options_.keepSources ? &r.sources : nullptr);
    });
    if (!r.problems.empty()) r.root.reset();
    return r;
}

TemplateLoadResult SceneFiles::loadTemplateFile(const std::filesystem::path& file) {
    // A file under assets/templates is that template, so that cycles through it are seen.
    std::error_code ec;
    // Both paths are made canonical before they are compared, so that links and ".." steps do not
    // hide that the file lies under the templates folder.
    auto full = std::filesystem::weakly_canonical(file, ec);
    auto base = std::filesystem::weakly_canonical(options_.assetsDir / "templates", ec);
    if (!ec && !options_.assetsDir.empty()) {
        auto rel = full.lexically_relative(base);
        // For "templates/ui/Panel.json" the relative path is "ui/Panel.json", and the load goes by
        // name. An empty path, one that starts with ".." or "." itself means the file is not
        // inside the folder, and it is read as a loose file below.
        if (!rel.empty() && *rel.begin() != ".." && rel != ".") return loadTemplate(rel.generic_string());
    }
    std::string text, error;
    if (!data::readWholeFile(file, text, error)) {
        TemplateLoadResult r;
        r.problems.push_back({file.string(), "/", error});
        return r;
    }
    return loadTemplateText(text, file.string());
}

TemplateLoadResult SceneFiles::loadTemplateText(std::string_view text, const std::string& file) {
    TemplateLoadResult r;
    data::ProblemList list(r.problems);
    data::Json doc;
    if (!data::parseJson(text, file, doc, list)) return r;
    guarded(r.problems, file, [&] {
        data::Loader loader(options_, cache_->templates, r.problems);
        // The "file:" prefix keeps the name of a loose file apart from the relative names that
        // loadTemplate uses.
        r.root = loader.buildTemplate(doc, file, "file:" + file, options_.keepSources ? &r.sources : nullptr);
    });
    if (!r.problems.empty()) r.root.reset();
    return r;
}

std::shared_ptr<SceneFiles> installSceneFiles(const std::filesystem::path& assetsDir, Engine& engine) {
    auto files = std::make_shared<SceneFiles>(DataOptions{assetsDir, false});
    // The reader holds its own shared_ptr, so the SceneFiles lives as long as the reader does,
    // even if the caller drops the returned one.
    engine.scenes().setReader([files](const std::string& name, std::string& error) -> std::unique_ptr<Scene> {
        SceneLoadResult r = files->loadScene(name);
        for (const auto& gap : r.gaps) log::warning(gap.text());
        if (r.ok()) return std::move(r.scene);
        // The line break goes in only when the error already has text, so two problems make two
        // lines with no blank one before them.
        for (const auto& p : r.problems) error += (error.empty() ? "" : "\n") + p.text();
        return nullptr;
    });
    return files;
}

}  // namespace iron
