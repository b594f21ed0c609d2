// Fuzzes the scene and template loader: any input either loads or says why, never crashes, and
// whatever loads writes back to text that loads again to an equal tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/data/data.h"
#include "platform/data/sample_components.h"

namespace {

iron::SceneFiles& files() {
    // Built on the first input and never deleted, so later inputs share one loader. The sample
    // components are registered before it is constructed.
    static iron::SceneFiles* f = [] {
        iron::sample::registerSampleComponents();
        return new iron::SceneFiles(iron::DataOptions{IRON_FUZZ_ASSETS, false});
    }();
    return *f;
}

[[noreturn]] void fail(const char* what, const std::string& detail, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n--- written:\n%s\n", what, detail.c_str(), text.c_str());
    std::abort();
}

// Loads, writes, reloads and compares. `write` runs only once `first` is known to be ok, so the
// callers' lambdas can dereference the loaded tree without checking it.
template <class Result, class Reload, class Write>
void checkRoundTrip(const Result& first, Reload reload, Write write) {
    if (!first.ok()) {
        if (first.problems.empty()) fail("a load failed without saying why", "", "");
        return;
    }
    iron::DataProblems notes;
    std::string text = write(notes);
    // A single note ends the check, because a tree written with losses need not compare equal
    // after reloading.
    if (!notes.empty()) return;  // the writer said what it could not keep
    auto again = reload(text);
    if (!again.ok()) fail("written text does not load again", again.problems.front().text(), text);
    std::string diff;
    bool same = false;
    // Chosen at compile time: a result with a `scene` member compares scenes, any other compares
    // `root`. The untaken branch is discarded, so neither result type needs both members.
    if constexpr (requires { first.scene; }) same = iron::sameTree(*first.scene, *again.scene, &diff);
    else same = iron::sameTree(*first.root, *again.root, &diff);
    if (!same) fail("written text loads to another tree", diff, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto& f = files();

    auto scene = f.loadSceneText(input, "fuzz.json");
    checkRoundTrip(
        scene, [&](const std::string& t) { return f.loadSceneText(t, "again.json"); },
        [&](iron::DataProblems& notes) { return iron::writeSceneJson(*scene.scene, &notes); });

    // The same bytes go through both loaders whatever the scene load returned, so text refused as
    // a scene still exercises the template path.
    auto tmpl = f.loadTemplateText(input, "fuzz_template.json");
    checkRoundTrip(
        tmpl, [&](const std::string& t) { return f.loadTemplateText(t, "again_template.json"); },
        [&](iron::DataProblems& notes) { return iron::writeTemplateJson(*tmpl.root, &notes); });
    return 0;
}
