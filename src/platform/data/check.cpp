// `ironshift check`: every data file loaded and reported on, then the game's own checks of designer data.
#include <algorithm>
#include <mutex>
#include <ostream>
#include <system_error>
#include <unordered_set>

#include "platform/data/asset_paths.h"
#include "platform/data/data.h"
#include "platform/data/loader.h"

namespace iron {

// ---- game checks

namespace {

// The registered checks, in the order they were first added, which is also the order they run in.
// Hold `mutex` for every access to `list`.
struct GameChecks {
    std::mutex mutex;
    std::vector<std::pair<std::string, GameCheck>> list;
};

// Built on first call, so a module may register a check from a static initialiser without
// depending on the order in which files are initialised.
GameChecks& gameChecks() {
    static GameChecks checks;
    return checks;
}

// Adds matches depth first: the object's own components, then each child's subtree. A removed
// child is skipped with everything below it, but `o` itself is not tested, so the caller must do
// that where it matters.
void collect(const SceneObject& o, std::string_view typeName, std::vector<Component*>& out) {
    for (const auto& c : o.components())
        if (!c->isRemoved() && c->type().isA(typeName)) out.push_back(c.get());
    for (const auto& child : o.children())
        if (!child->isRemoved()) collect(*child, typeName, out);
}

}  // namespace

void registerGameCheck(const std::string& name, GameCheck check) {
    auto& checks = gameChecks();
    std::lock_guard lock(checks.mutex);
    for (auto& [n, fn] : checks.list)
        if (n == name) {
            // Replacing in place keeps the check's position in the running order, and a name never
            // appears twice.
            fn = std::move(check);
            return;
        }
    checks.list.emplace_back(name, std::move(check));
}

void removeGameCheck(const std::string& name) {
    auto& checks = gameChecks();
    std::lock_guard lock(checks.mutex);
    std::erase_if(checks.list, [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> gameCheckNames() {
    auto& checks = gameChecks();
    std::lock_guard lock(checks.mutex);
    std::vector<std::string> names;
    for (const auto& entry : checks.list) names.push_back(entry.first);
    return names;
}

GameCheckContext::GameCheckContext(std::string file, const Scene* scene, const SceneObject* templateRoot,
                                   const SourceMap& sources, DataProblems& out)
    : file_(std::move(file)), scene_(scene), templateRoot_(templateRoot), sources_(sources), out_(out) {}

// The pointers are borrowed from the tree being checked and must not be kept after the check
// returns.
std::vector<Component*> GameCheckContext::componentsOf(std::string_view typeName) const {
    std::vector<Component*> out;
    if (scene_)
        for (const auto& r : scene_->roots())
            if (!r->isRemoved()) collect(*r, typeName, out);
    if (templateRoot_) collect(*templateRoot_, typeName, out);
    return out;
}

// The other overloads end here, so the "/" fallback for an empty pointer and the printable form of
// the message apply to them too.
void GameCheckContext::report(const std::string& pointer, const std::string& message) {
    out_.push_back({file_, pointer.empty() ? std::string("/") : pointer, data::printable(message)});
}

void GameCheckContext::report(const SceneObject& object, const std::string& message) {
    report(sources_.pointerOf(object), message);
}

void GameCheckContext::report(const Component& component, std::string_view field, const std::string& message) {
    // A component copied from a template has no place of its own in this file: its instance stands for it.
    if (!sources_.writtenInFile(component)) {
        report(sources_.pointerOf(component), component.typeName() + "." + std::string(field) + " on \"" +
                                                  component.object().path() + "\": " + message);
        return;
    }
    // The field name is escaped because a slash inside it would otherwise read as one more level
    // of the pointer. Field "Speed" of "/objects/2/components/0" gives
    // "/objects/2/components/0/Speed".
    report(sources_.pointerOf(component) + "/" + data::escapePointerToken(field), message);
}

// ---- checking files

namespace {

enum class FileKind { Scene, Template };

// The folder nearest to the file decides: "scenes/old/templates/a.json" is a template. Contents
// are read only when no parent folder has either name.
FileKind kindOf(const std::filesystem::path& file) {
    // The walk ends at an empty path for relative names and at the root for absolute ones; the
    // root is its own parent, so without that test the loop would not end.
    for (auto dir = file.parent_path(); !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path()) {
        if (dir.filename() == "scenes") return FileKind::Scene;
        if (dir.filename() == "templates") return FileKind::Template;
    }
    // Elsewhere the contents tell: a scene holds "objects", a template is one object.
    std::string text, error;
    // Problems met while guessing are dropped, because the file is loaded again afterwards and
    // that load does the reporting. A file that cannot be read or parsed here counts as a
    // template.
    DataProblems ignored;
    data::ProblemList list(ignored);
    data::Json doc;
    if (data::readWholeFile(file, text, error) && data::parseJson(text, file.string(), doc, list) &&
        doc.is_object() && doc.contains("objects") && !doc.contains("name"))
        return FileKind::Scene;
    return FileKind::Template;
}

// Runs every registered check on one loaded file. An exception derived from std::exception becomes
// a problem of that file, and the remaining checks still run.
void runGameChecks(GameCheckContext& context, DataProblems& out) {
    std::vector<std::pair<std::string, GameCheck>> checks;
    {
        auto& all = gameChecks();
        std::lock_guard lock(all.mutex);
        // Copied so that the checks run without the lock: one that registers or removes a check
        // would otherwise deadlock on the mutex. Such changes take effect from the next file.
        checks = all.list;
    }
    for (auto& [name, check] : checks) {
        try {
            check(context);
        } catch (const std::exception& e) {
            out.push_back({context.file(), "/", "the game check \"" + name + "\" failed: " + e.what()});
        }
    }
}

// Turns one argument into files. Whatever is not a folder, a missing path included, is passed on
// as it is, so it is still counted and handed to the loader.
void expand(const std::filesystem::path& p, std::vector<std::filesystem::path>& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(p, ec)) {
        out.push_back(p);
        return;
    }
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(p, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the report the same from run to run.
    // Only this folder's files are sorted, so the order of the arguments is kept.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

void append(DataProblems& to, DataProblems& from) {
    for (auto& p : from) to.push_back(std::move(p));
}

}  // namespace

CheckReport checkFiles(const std::vector<std::filesystem::path>& paths, const std::filesystem::path& assetsDir) {
    CheckReport report;
    // One SceneFiles serves the whole run, so a template loaded by name is shared through its
    // cache. Sources are kept because GameCheckContext needs them to turn objects into pointers.
    SceneFiles files(DataOptions{assetsDir, true});
    std::vector<std::filesystem::path> list;
    for (const auto& p : paths) expand(p, list);
    for (const auto& file : list) {
        ++report.files;
        if (kindOf(file) == FileKind::Scene) {
            SceneLoadResult r = files.loadSceneFile(file);
            append(report.problems, r.problems);
            // Gaps do not stop the scene from loading, so the game checks below still run, but as
            // entries in `problems` they make the whole check fail.
            append(report.problems, r.gaps);
            if (r.ok()) {
                // The context refers to the tree and source map inside `r`, so it must not outlive
                // this turn of the loop.
                GameCheckContext context(file.string(), r.scene.get(), nullptr, r.sources, report.problems);
                runGameChecks(context, report.problems);
            }
        } else {
            TemplateLoadResult r = files.loadTemplateFile(file);
            append(report.problems, r.problems);
            if (r.ok()) {
                GameCheckContext context(file.string(), nullptr, r.root.get(), r.sources, report.problems);
                runGameChecks(context, report.problems);
            }
        }
    }
    // A broken template is met through every scene that uses it and on its own: say it once.
    std::unordered_set<std::string> seen;
    // The key is the full text of file, pointer and message, so two different messages about the
    // same value both stay.
    std::erase_if(report.problems, [&](const DataProblem& p) { return !seen.insert(p.text()).second; });
    return report;
}

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::string& argv0) {
    constexpr const char* kUsage = "usage: ironshift check [--assets DIR] [FILE|FOLDER...]\n";
    std::string assetsOverride;
    std::vector<std::filesystem::path> named;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--assets" || a.starts_with("--assets=")) {
            // The 9 is the length of "--assets=". A final "--assets" with nothing after it gives
            // an empty value and so ends in the usage error, as "--assets=" does.
            std::string value = a == "--assets" ? (i + 1 < args.size() ? args[++i] : std::string()) : a.substr(9);
            if (value.empty()) {
                err << "ironshift check: --assets needs a folder\n" << kUsage;
                return 2;
            }
            assetsOverride = value;
        } else if (a == "--help" || a == "-h") {
            out << kUsage << "Checks scene and template files (everything under assets/ when none is named)\n"
                             "and prints each problem as \"file: /json/pointer: message\".\n";
            return 0;
        } else if (a.starts_with("--")) {
            err << "ironshift check: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            named.emplace_back(a);
        }
    }
    std::string assets = findAssetsDir(argv0, assetsOverride);
    std::error_code ec;
    // findAssetsDir returns an override unchecked, so a mistyped folder has to be caught here.
    if (!assetsOverride.empty() && !std::filesystem::is_directory(assets, ec)) {
        err << "ironshift check: the assets folder \"" << assets << "\" does not exist\n";
        return 1;
    }
    // Without an assets folder the command can still go on if files were named; it gives up only
    // when there is nothing to check.
    if (assets.empty() && named.empty()) {
        err << "ironshift check: no assets folder next to the program or in the source tree; "
               "name one with --assets DIR\n";
        return 1;
    }
    if (named.empty()) named.emplace_back(assets);
    CheckReport report = checkFiles(named, assets);
    for (const auto& p : report.problems) out << p.text() << '\n';
    out << "checked " << report.files << (report.files == 1 ? " file: " : " files: ");
    if (report.ok()) out << "all valid\n";
    else out << report.problems.size() << (report.problems.size() == 1 ? " problem\n" : " problems\n");
    return report.ok() ? 0 : 1;
}

}  // namespace iron
