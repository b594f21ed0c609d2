// Loading is repeatable, every field kind reads what the file says, and a written scene loads back equal.
#include <gtest/gtest.h>

#include "platform/data/data_test_support.h"

namespace iron {
namespace {

using sample::Counter;
using sample::Probe;
using sample::Target;

// Loads fixture scenes, reads their fields, compares whole trees with sameTree, and sends scenes
// through writeSceneJson and back into the loader. The fixture's load() turns each reported
// problem into a test failure but still returns the result, so a test checks ok() before it relies
// on the scene. Kinds and Nested serve the tests of repeated loading and of writing; the last two
// tests make their own scenes, from inline text and in code.
class RoundTrip : public ::testing::Test {
protected:
    SceneLoadResult load(const std::string& name) {
        auto r = test::fixtureFiles().loadScene(name);
        for (const auto& p : r.problems) ADD_FAILURE() << p.text();
        return r;
    }
};

TEST_F(RoundTrip, EveryKindReadsWhatTheFileSays) {
    auto r = load("Kinds");
    ASSERT_TRUE(r.ok());
    Scene& s = *r.scene;
    SceneObject* probeObject = s.findPath("/Probe");
    ASSERT_NE(probeObject, nullptr);
    EXPECT_EQ(probeObject->tag(), "Player");
    EXPECT_EQ(probeObject->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(probeObject->localRotation(), Quat::euler(10, 20, 30));
    EXPECT_EQ(probeObject->localScale(), Vec3(2, 2, 2));
    auto* p = probeObject->get<Probe>();
    ASSERT_NE(p, nullptr);
    SceneObject* child = s.findPath("/Later/Child");
    SceneObject* panel = s.findPath("/Panel");

    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->label, "quote \" and slash /");
    EXPECT_EQ(p->offset, Vec3(0.5f, -1, 2));
    EXPECT_EQ(p->tint, Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(p->mode, sample::Mode::Chase);
    EXPECT_EQ(p->other.get(), child);  // forward: /Later comes after /Probe
    EXPECT_EQ(p->target.get(), child->get<Target>());
    EXPECT_EQ(p->widget.get(), panel->get<sample::Button>());  // the Button, not the first Widget
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn.file(), "Crate.json");
    EXPECT_EQ(p->spawn.get()->name(), "Crate");
    EXPECT_EQ(p->sound.file(), "audio/beep.wav");
    EXPECT_EQ(p->start.get(), s.findPath("/Later"));
    EXPECT_EQ(p->onDone.target.get(), panel);
    EXPECT_EQ(p->onDone.describe(), "Counter.Add(3)");

    EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->levels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(p->times, (std::vector<float>{0.5f, 1e-3f}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->points, (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}}));
    EXPECT_EQ(p->colors, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}}));
    ASSERT_EQ(p->objects.size(), 3u);
    EXPECT_EQ(p->objects[0].get(), panel);
    // An unset entry keeps its place in the list, so the size stays 3 and later entries do not
    // move up.
    EXPECT_TRUE(p->objects[1].isUnset());
    ASSERT_EQ(p->spawns.size(), 2u);
    EXPECT_EQ(p->spawns[0].get(), p->spawn.get()) << "a template file is loaded once and shared";
    // A template slot can also hold an object of the scene itself, here one under the inactive
    // /Templates root, instead of a file.
    EXPECT_EQ(p->spawns[1].get(), s.findPath("/Templates/Coin"));
    ASSERT_EQ(p->sounds.size(), 2u);
    EXPECT_TRUE(p->sounds[1].file().empty());
    EXPECT_EQ(p->poses.at(0).position(), child->position());
    ASSERT_EQ(p->calls.size(), 3u);
    EXPECT_EQ(p->calls[1].describe(), "Counter.Scale(2.000000)") << "an int literal for a float method";

    auto* button = panel->get<sample::Button>();
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->caption, "press");
    EXPECT_FALSE(s.findPath("/Templates")->activeSelf());
}

TEST_F(RoundTrip, LoadingTwiceGivesEqualTrees) {
    for (const char* name : {"Kinds", "Nested"}) {
        // Both loads use the one static loader, so the second runs with the template files already
        // loaded by the first.
        auto a = load(name), b = load(name);
        ASSERT_TRUE(a.ok() && b.ok());
        std::string diff;
        EXPECT_TRUE(sameTree(*a.scene, *b.scene, &diff)) << name << ": " << diff;
    }
}

TEST_F(RoundTrip, WrittenSceneLoadsBackEqual) {
    for (const char* name : {"Kinds", "Nested"}) {
        auto original = load(name);
        ASSERT_TRUE(original.ok());
        DataProblems notes;
        std::string text = writeSceneJson(*original.scene, &notes);
        // The message is built only when the expectation fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(notes.empty()) << notes.front().text();
        auto again = test::fixtureFiles().loadSceneText(text, std::string("written/") + name + ".json");
        for (const auto& p : again.problems) ADD_FAILURE() << p.text() << "\n" << text;
        ASSERT_TRUE(again.ok());
        std::string diff;
        EXPECT_TRUE(sameTree(*original.scene, *again.scene, &diff)) << name << ": " << diff;
        // A second write must give the same text, which also catches changes in order or format
        // that leave the trees equal.
        EXPECT_EQ(writeSceneJson(*again.scene), text) << "writing is stable";
    }
}

TEST_F(RoundTrip, ComparisonSeesAChangedValueAndAChangedReference) {
    auto a = load("Kinds"), b = load("Kinds");
    ASSERT_TRUE(a.ok() && b.ok());
    std::string diff;
    b.scene->findPath("/Later/Child")->get<Target>()->hits = 5;
    EXPECT_FALSE(sameTree(*a.scene, *b.scene, &diff));
    // The difference gives the path, the field, and the values in argument order: 4 from the
    // untouched scene, 5 from the changed one.
    EXPECT_EQ(diff, "/Later/Child: Target.hits is 4 and 5");

    // A fresh copy is needed because b already differs in hits, which would blur what this
    // comparison finds.
    auto c = load("Kinds");
    c.scene->findPath("/Probe")->get<Probe>()->other = c.scene->findPath("/Panel");
    EXPECT_FALSE(sameTree(*a.scene, *c.scene, &diff));
    // The scenes own separate objects, so a reference is judged by the path of what it points to,
    // not by its address.
    EXPECT_EQ(diff, "/Probe: Probe.other is \"/Later/Child\" and \"/Panel\"");
}

TEST_F(RoundTrip, InstancesSharingANameWriteBackWithNumberedSteps) {
    auto original = test::fixtureFiles().loadSceneText(R"({"objects": [
        {"name": "Box", "template": "Crate.json"}, {"name": "Box", "template": "Crate.json"},
        {"name": "Aim", "components": [{"type": "Probe", "other": "/Box#2/Lid"}]}]})",
                                                       "twins.json");
    for (const auto& p : original.problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(original.ok());
    const auto& roots = original.scene->roots();
    // A reference inside a template is resolved within each instance: the second box finds its own
    // Lid, not that of the first box, although both have the same names.
    EXPECT_EQ(roots[1]->get<Probe>()->other.get(), roots[1]->findChild("Lid")) << "each copy points into itself";
    EXPECT_EQ(roots[2]->get<Probe>()->other.get(), roots[1]->findChild("Lid"));
    DataProblems notes;
    std::string text = writeSceneJson(*original.scene, &notes);
    EXPECT_TRUE(notes.empty());
    // Plain "/Box/Lid" would fit both boxes and be refused on loading, so the writer has to add
    // the number of the second one.
    EXPECT_NE(text.find("\"/Box#2/Lid\""), std::string::npos) << text;
    auto again = test::fixtureFiles().loadSceneText(text, "twins2.json");
    ASSERT_TRUE(again.ok()) << again.problems.front().text();
    std::string diff;
    EXPECT_TRUE(sameTree(*original.scene, *again.scene, &diff)) << diff;
}

TEST_F(RoundTrip, WriterReportsWhatCannotBeWrittenBack) {
    test::registerSamples();
    Scene s("Made");
    SceneObject& a = s.createObject("A");
    s.createObject("Twin");
    SceneObject& twin = s.createObject("Twin");
    // This name is spelled just like the numbered step for the second Twin, so "/Twin#2" can mean
    // either object.
    s.createObject("Twin#2");
    Scene other("Other");
    SceneObject& far = other.createObject("Far");
    auto& p = a.add<Probe>();
    p.other = &twin;
    // The object belongs to another scene, so no path from the roots of this one can reach it.
    p.start = &far;
    DataProblems notes;
    std::string text = writeSceneJson(s, &notes);
    // The count is asserted because the entries are indexed next. Both problems open with the
    // scene's name, Made, where a loaded file would show its file name.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].text(),
              "Made: /objects/0/components/0/other: the path \"/Twin#2\" names another object as well, so it will not "
              "load back");
    EXPECT_EQ(notes[1].text(),
              "Made: /objects/0/components/0/start: a reference to \"/Far\", outside what is written, is left out");
}

}  // namespace
}  // namespace iron
