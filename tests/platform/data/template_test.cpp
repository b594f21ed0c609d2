// Template instances: references inside a template point into each copy, nested overrides, the cache.
#include <gtest/gtest.h>

#include "platform/data/data_test_support.h"
#include "testkit/harness.h"

namespace iron {
namespace {

using sample::Probe;
using sample::Target;

// Reports each problem as a test failure, so a load that succeeds with problems still fails the
// test. The result comes back either way, which is why callers check ok() before they touch the
// scene.
SceneLoadResult loadFixture(const std::string& name) {
    auto r = test::fixtureFiles().loadScene(name);
    for (const auto& p : r.problems) ADD_FAILURE() << p.text();
    return r;
}

TEST(Templates, ReferencesInsideAnInstancePointIntoIt) {
    auto r = loadFixture("Kinds");
    ASSERT_TRUE(r.ok());
    SceneObject* box = r.scene->findPath("/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->localPosition(), Vec3(5, 0, 0));
    auto* p = box->get<Probe>();
    SceneObject* lid = r.scene->findPath("/Box/Lid");
    ASSERT_TRUE(p && lid);
    EXPECT_EQ(p->other.get(), lid);
    // The reference to the lid and the one to the component on it are remapped separately, so both
    // are checked.
    EXPECT_EQ(p->target.get(), lid->get<Target>());
    // A reference to the template's own root must become the instance's root, not only those to
    // its children.
    EXPECT_EQ(p->start.get(), box);
    EXPECT_EQ(lid->get<Target>()->hits, 9) << "the override";

    // The cached template itself is untouched by the instance and its override.
    const SceneObject* crate = box->get<Probe>() ? r.scene->findPath("/Probe")->get<Probe>()->spawn.get() : nullptr;
    ASSERT_NE(crate, nullptr);
    // The instance reads 9 and the template still 1, so the override was written to the copy
    // alone.
    EXPECT_EQ(crate->findChild("Lid")->get<Target>()->hits, 1);
    EXPECT_EQ(crate->get<Probe>()->other.get(), crate->findChild("Lid"));
}

TEST(Templates, RuntimeCopiesOfATemplateFieldRemapTheirReferences) {
    test::registerSamples();
    test::Harness h;
    installSceneFiles(test::fixtureAssets(), h.engine());
    ASSERT_TRUE(h.engine().loadNow("Kinds"));
    const TemplateRef& spawn = h.scene().findPath("/Probe")->get<Probe>()->spawn;
    ASSERT_TRUE(spawn);
    // Two copies are needed: with one, a second copy whose references led into the first would go
    // unnoticed.
    SceneObject& first = h.scene().copy(*spawn.get(), Vec3(0, 0, 10), Quat::identity());
    SceneObject& second = h.scene().copy(*spawn.get(), Vec3(0, 0, 20), Quat::identity());
    for (SceneObject* copy : {&first, &second}) {
        auto* p = copy->get<Probe>();
        EXPECT_EQ(p->other.get(), copy->findChild("Lid"));
        EXPECT_EQ(p->target.get(), copy->findChild("Lid")->get<Target>());
    }
    EXPECT_NE(first.findChild("Lid"), second.findChild("Lid"));
    // Remapping must write to the copies only; the template's reference still leads to its own
    // lid.
    EXPECT_EQ(spawn.get()->get<Probe>()->other.get(), spawn.get()->findChild("Lid"));
}

TEST(Templates, NestedOverridesApplyInnermostFirst) {
    auto r = loadFixture("Nested");
    ASSERT_TRUE(r.ok());
    Scene& s = *r.scene;
    // Follows the path and the component unchecked, so each path asked for must exist in the
    // fixture and carry a Target.
    auto hits = [&](const char* path) { return s.findPath(path)->get<Target>()->hits; };
    // Inner says 1, Outer's instance of Inner says 2, the scene's instance of Outer says 3.
    EXPECT_EQ(hits("/Big/Core/Part"), 3);
    // Nothing in the scene overrides this one, so Outer's 2 stands over Inner's 1. Applied the
    // other way round, Inner's 1 would win.
    EXPECT_EQ(hits("/Small/Core/Part"), 2);
    EXPECT_EQ(s.findPath("/Big/Core")->get<Probe>()->count, 2);
    EXPECT_EQ(s.findPath("/Big/Core")->get<Probe>()->label, "inner");
    // The outer root and the nested Core each have a Probe of their own, and the label of one must
    // not spill into the other.
    EXPECT_EQ(s.findPath("/Big")->get<Probe>()->label, "outer");
    // activeSelf reads the object's own switch, so the answer does not depend on whether Big is
    // on.
    EXPECT_FALSE(s.findPath("/Big/Core")->activeSelf());
    EXPECT_TRUE(s.findPath("/Small/Core")->activeSelf());
    // Outer's reference into its nested instance follows each copy.
    EXPECT_EQ(s.findPath("/Big")->get<Probe>()->other.get(), s.findPath("/Big/Core/Part"));
    EXPECT_EQ(s.findPath("/Small")->get<Probe>()->other.get(), s.findPath("/Small/Core/Part"));
}

TEST(Templates, ATemplateFileIsLoadedOnceAndShared) {
    test::registerSamples();
    // One SceneFiles serves the whole test, because the cache under test belongs to it.
    SceneFiles files(DataOptions{test::fixtureAssets(), false});
    auto a = files.loadTemplate("Crate.json");
    // Another spelling of the same file, which must find the same cache entry instead of loading a
    // second root.
    auto b = files.loadTemplate("./Crate.json");
    ASSERT_TRUE(a.ok() && b.ok());
    // Compares addresses: an equal but separate tree would not do.
    EXPECT_EQ(a.root.get(), b.root.get());
    auto scene = files.loadScene("Kinds");
    ASSERT_TRUE(scene.ok());
    EXPECT_EQ(scene.scene->findPath("/Probe")->get<Probe>()->spawn.get(), a.root.get());
    files.clearCache();
    EXPECT_NE(files.loadTemplate("Crate.json").root.get(), a.root.get());
}

TEST(Templates, TemplateTextResolvesPathsFromItsOwnRoot) {
    test::registerSamples();
    // A path inside a template starts with the root's own name, so "/Drone/Eye" is the child Eye
    // of the root Drone.
    auto r = test::fixtureFiles().loadTemplateText(
        R"({"name": "Drone", "components": [{"type": "Probe", "other": "/Drone/Eye"}], "children": [{"name": "Eye"}]})",
        "drone.json");
    for (const auto& p : r.problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.root->get<Probe>()->other.get(), r.root->findChild("Eye"));
    std::string diff;
    // Writes the tree out, reads it back and compares trees instead of text, so the layout of the
    // JSON does not matter.
    auto again = test::fixtureFiles().loadTemplateText(writeTemplateJson(*r.root), "drone2.json");
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(sameTree(*r.root, *again.root, &diff)) << diff;
}

TEST(Templates, APartOfASceneWritesOutAsATemplateOfItsOwn) {
    auto r = loadFixture("Kinds");
    ASSERT_TRUE(r.ok());
    const SceneObject& box = *r.scene->findPath("/Box");
    DataProblems notes;
    std::string text = writeTemplateJson(box, &notes);
    EXPECT_TRUE(notes.empty());
    // The reference to the lid has to be written as a path that starts at Box, since Box is the
    // root when the text is read back.
    EXPECT_NE(text.find("\"/Box/Lid\""), std::string::npos) << text;
    auto again = test::fixtureFiles().loadTemplateText(text, "box.json");
    // The message is built only when the check fails, so front() is not called on the empty list
    // of a good load.
    ASSERT_TRUE(again.ok()) << again.problems.front().text();
    std::string diff;
    EXPECT_TRUE(sameTree(box, *again.root, &diff)) << diff;
}

}  // namespace
}  // namespace iron
