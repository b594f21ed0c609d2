// Each kind of bad input, as a small broken file, and every line `check` prints for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/data/data_test_support.h"
#include "platform/data/loader.h"

namespace iron {
namespace {

// Feeds bad input to the loader and the checker and compares what they report. A table pairs
// broken fixture files with their expected lines; one parameterized test fills in the
// placeholders, checks the file, compares the lines, then loads the same file to see whether a
// scene comes out. The other tests build their text in code, for documents that are oddly shaped,
// deeply nested or very wide, and one drives the key set directly.
struct BrokenCase {
    const char* file;
    /// "{f}" stands for the broken file, "{t}" for the fixture templates folder. Order is free.
    std::vector<std::string> lines;
    bool loads = false;  // only unset required fields: the game loads it, check fails it
};

// The full text is compared, so a reworded message has to be changed here too. Pointers count from
// zero: /objects/0/components/0/levels/1 is the second entry of levels. A problem inside a
// template is listed under the template's own file, and each file that uses the template gets one
// line saying so, as in cycle.json.
const BrokenCase kCases[] = {
    {"not_json.json",
     {"{f}: /: not JSON: line 3, column 20: syntax error while parsing object key - unexpected '}'; "
      "expected string literal"}},
    {"duplicate_keys.json",
     {"{f}: /objects/0/components: the key \"components\" is written twice here; only one may be",
      "{f}: /objects/0/components/0/hits: the key \"hits\" is written twice here; only one may be"}},
    {"unknown_type.json", {"{f}: /objects/0/components/0/type: unknown component type \"Nope\""}},
    {"unknown_field.json", {"{f}: /objects/0/components/0/sped: Probe has no field \"sped\""}},
    {"wrong_kinds.json",
     {"{f}: /objects/0/active: \"active\" is true or false, not the text \"yes\"",
      "{f}: /objects/0/colour: unknown key \"colour\" (an object has name, tag, active, position, rotation, scale, "
      "components and children)",
      "{f}: /objects/0/components/0/count: Probe.count: expected a whole number from -2147483648 to 2147483647, got "
      "the text \"three\"",
      "{f}: /objects/0/components/0/flag: Probe.flag: expected true or false, got 1",
      "{f}: /objects/0/components/0/levels/1: Probe.levels: expected a whole number from -2147483648 to 2147483647, "
      "got the text \"x\"",
      "{f}: /objects/0/components/0/mode: Probe.mode: expected one of \"Idle\", \"Chase\", \"Flee\", got the text "
      "\"Run\"",
      "{f}: /objects/0/components/0/offset: Probe.offset: expected a vector [x, y, z] of numbers, got an array",
      "{f}: /objects/0/components/0/speed: Probe.speed: expected a number that fits a float, got 1e+40",
      "{f}: /objects/0/components/0/tint: Probe.tint: expected a colour [r, g, b] or [r, g, b, a], got the text "
      "\"red\""}},
    {"missing_files.json",
     {"{f}: /objects/0/components/0/sound: missing audio file \"audio/none.wav\" (no {a}/audio/none.wav)",
      "{f}: /objects/0/components/0/spawn: template \"Nowhere.json\": no such file ({t}/Nowhere.json)",
      "{f}: /objects/1/template: template \"Gone.json\": no such file ({t}/Gone.json)"}},
    {"bad_paths.json",
     {"{f}: /objects/0/components/0/objects/0: Probe.objects: expected a path from the root, starting with \"/\", "
      "like \"/Canvas/Panel\" or null, got the text \"A\"",
      "{f}: /objects/0/components/0/other: Probe.other: no object at \"/Nobody\": there is no root object \"Nobody\"",
      "{f}: /objects/0/components/0/poses/0: Probe.poses: the path \"/Twins/Kid\" is not unique: \"/Twins\" has 2 "
      "children called \"Kid\" (rename them, or write \"Kid#2\" for the second)",
      "{f}: /objects/0/components/0/target: Probe.target: \"/A\" has no Target component"}},
    {"bad_bindings.json",
     {"{f}: /objects/0/components/1/calls/0/arg: Counter.Add takes an int, not a string",
      "{f}: /objects/0/components/1/calls/1/arg: Counter.Reset takes no argument",
      "{f}: /objects/0/components/1/calls/2/target: the binding's target \"/Plain\" has no Counter component to call "
      "Reset on",
      "{f}: /objects/0/components/1/calls/3/call: unknown component type \"Nope\" in the call",
      "{f}: /objects/0/components/1/onDone/call: Counter has no method \"Jump\" to call"}},
    {"cycle.json",
     {"{t}/CycleB.json: /children/0/template: template cycle: CycleA.json -> CycleB.json -> CycleA.json",
      "{t}/CycleA.json: /children/0/template: template \"CycleB.json\" has problems (reported with its file)",
      "{f}: /objects/0/template: template \"CycleA.json\" has problems (reported with its file)"}},
    {"escape.json",
     {"{f}: /objects/0/components/0/sound: audio \"../../secret.wav\": the file name may not leave the assets folder "
      "with \"..\"",
      "{f}: /objects/0/components/0/spawn: template \"../Kinds.json\": the file name may not leave the assets folder "
      "with \"..\""}},
    {"bad_structure.json",
     {"{f}: /extra: unknown key \"extra\": a scene file holds only \"objects\"",
      "{f}: /objects/0: an object needs a \"name\"",
      "{f}: /objects/1/name: the name \"a/b\" holds a \"/\", which separates the steps of paths",
      "{f}: /objects/2/children: \"children\" is a list of objects [...], not an object",
      "{f}: /objects/3/overrides/./name: unknown key \"name\" (an override has tag, active, position, rotation, scale "
      "and components)",
      "{f}: /objects/3/overrides/Lid/components/Probe: \"/E/Lid\" has no Probe component to override",
      "{f}: /objects/3/overrides/Lidd: no object at \"/E/Lidd\": \"/E\" has no child \"Lidd\""}},
    {"gaps.json",
     {"{f}: /objects/0/components/0/panel: Needy.panel must be set",
      "{f}: /objects/0/components/0/targets: Needy.targets must be set",
      "{f}: /objects/1: Needy.targets on \"/B/Inside\" must be set (it comes from the template: set it under "
      "\"overrides\")"},
     true},
};

std::string expand(std::string line, const std::string& file) {
    auto put = [&](const std::string& mark, const std::string& with) {
        // The search starts again from the front after each replacement, so the inserted text must
        // not hold the mark itself. With this, "{t}/Gone.json" becomes the assets folder followed
        // by "/templates/Gone.json".
        for (size_t at; (at = line.find(mark)) != std::string::npos;) line.replace(at, mark.size(), with);
    };
    put("{f}", file);
    put("{t}", test::fixtureAssets() + "/templates");
    put("{a}", test::fixtureAssets());
    return line;
}

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, EveryProblemIsReportedAtItsPointer) {
    const BrokenCase& c = GetParam();
    test::registerSamples();
    std::string file = test::brokenFixture(c.file);
    CheckReport report = checkFiles({file}, test::fixtureAssets());
    std::vector<std::string> got, want;
    for (const auto& p : report.problems) got.push_back(p.text());
    for (const auto& l : c.lines) want.push_back(expand(l, file));
    // Sorting both sides makes the order free but keeps repeats, so a problem reported twice, or
    // one the table does not list, still fails the comparison.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    // A file with errors never yields a half-built scene.
    SceneFiles files(DataOptions{test::fixtureAssets(), false});
    // Loading is more lenient than checking: gaps.json, with required fields left unset, has
    // problems above and still gives a scene, while the other cases must be refused here.
    EXPECT_EQ(files.loadSceneFile(file).ok(), c.loads);
}

// Test names may hold only letters and digits to suit the framework, so the extension and the
// underscores go: "not_json.json" runs as "notjson". The names must also be unique, so two files
// may not differ by underscores alone.
INSTANTIATE_TEST_SUITE_P(Data, BrokenFiles, ::testing::ValuesIn(kCases), [](const auto& param) {
    std::string name = param.param.file;
    name = name.substr(0, name.find('.'));
    std::erase(name, '_');
    return name;
});

TEST(BrokenText, NeverCrashesOnOddDocuments) {
    test::registerSamples();
    SceneFiles files(DataOptions{test::fixtureAssets(), false});
    // The texts go wrong one level further in each time: nothing at all, a root that is no object,
    // a list where an object belongs, then a name, component or template of the wrong kind. The
    // last is not valid UTF-8.
    for (const char* text : {"", "null", "[]", "{\"objects\": [[]]}", "{\"objects\": [{\"name\": 5}]}",
                             "{\"objects\": [{\"name\": \"A\", \"components\": [5, {\"type\": 7}]}]}",
                             "{\"objects\": [{\"name\": \"A\", \"template\": 3}]}", "\xff\xfe"}) {
        auto r = files.loadSceneText(text, "odd.json");
        EXPECT_FALSE(r.ok()) << text;
        // A refusal has to come with a reason, so a failed load with an empty problem list counts
        // as a failure too.
        EXPECT_FALSE(r.problems.empty()) << text;
    }
}

TEST(BrokenText, DeepNestingIsRefusedNotFollowedOffTheStack) {
    test::registerSamples();
    SceneFiles files(DataOptions{test::fixtureAssets(), false});
    // Code that recursed once per bracket would need 200000 stack frames here. Only the refusal is
    // checked, not its wording.
    std::string arrays = "{\"objects\": [" + std::string(200000, '[') + std::string(200000, ']') + "]}";
    EXPECT_FALSE(files.loadSceneText(arrays, "arrays.json").ok());

    std::string objects;
    // Each object is the only child of the one before, 150 deep and so past the limit of 100. The
    // second loop closes as many levels as the first opened, which keeps the text valid JSON and
    // leaves depth as its only trouble.
    for (int i = 0; i < 150; ++i) objects += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < 150; ++i) objects += "]}";
    auto r = files.loadSceneText("{\"objects\": [" + objects + "]}", "deep.json");
    // One problem for the whole document, not one for each of the 50 levels beyond the limit.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].message, "objects nest more than 100 deep");
}

// An object of many keys once took time in the square of its keys to check for one written
// twice: the work is counted here, not timed.
TEST(BrokenText, KeysWrittenTwiceAreFoundInWorkInStepWithTheKeys) {
    data::KeySet keys;
    const size_t n = 100000;
    for (size_t i = 0; i < n; ++i) ASSERT_TRUE(keys.insert("k" + std::to_string(i)));
    EXPECT_FALSE(keys.insert("k3")) << "among the first few";
    EXPECT_FALSE(keys.insert("k99999")) << "among the many";
    // For 100000 keys the bound is two million comparisons. Comparing each new key with all those
    // before it would take about five billion.
    EXPECT_LT(keys.keysCompared(), 20 * n);

    test::registerSamples();
    SceneFiles files(DataOptions{test::fixtureAssets(), false});
    std::string wide = "{\"objects\": [{\"name\": \"Wide\", \"components\": [{\"type\": \"Target\"";
    // None of these 50000 keys is a field of Target; k777 is written a second time at the very
    // end.
    for (int i = 0; i < 50000; ++i) wide += ", \"k" + std::to_string(i) + "\": 1";
    auto r = files.loadSceneText(wide + ", \"k777\": 2}]}]}", "wide.json");
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.problems.empty());
    // The repeated key comes first in the list, ahead of any complaint about k0 as an unknown
    // field.
    EXPECT_EQ(r.problems[0].pointer, "/objects/0/components/0/k777");
}

}  // namespace
}  // namespace iron
