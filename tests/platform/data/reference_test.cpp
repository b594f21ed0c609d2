// References: forward, into inactive parts, by base type or a named type, and paths that must be unique.
#include <gtest/gtest.h>

#include "platform/data/data_test_support.h"

namespace iron {
namespace {

using sample::Probe;

// Loads small scenes from inline text and checks where their references end up, or which line is
// reported when one cannot be resolved. The text goes through the shared fixture loader as
// inline.json, the name that opens the expected problem lines. Where a scene should load, the
// first two tests turn reported problems into failures before they follow any path.
SceneLoadResult loadText(const std::string& text) {
    return test::fixtureFiles().loadSceneText(text, "inline.json");
}

TEST(References, PointForwardAndIntoSwitchedOffObjects) {
    auto r = loadText(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "other": "/Hidden/Deep/Er", "objects": ["/B", "/A"]}]},
        {"name": "B"},
        {"name": "Hidden", "active": false, "children": [{"name": "Deep", "children": [{"name": "Er"}]}]}]})");
    for (const auto& p : r.problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(r.ok());
    auto* p = r.scene->findPath("/A")->get<Probe>();
    // The target comes later in the file than the object that refers to it and lies two levels
    // below an inactive root, so neither file order nor the active state may limit the lookup.
    EXPECT_EQ(p->other.get(), r.scene->findPath("/Hidden/Deep/Er"));
    EXPECT_EQ(p->objects[0].get(), r.scene->findPath("/B"));
    EXPECT_EQ(p->objects[1].get(), r.scene->findPath("/A"));
}

TEST(References, ComponentFieldTakesTheFirstOfItsTypeUnlessTheTypeIsNamed) {
    auto r = loadText(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "widget": "/Ui"}]},
        {"name": "B", "components": [{"type": "Probe", "widget": {"path": "/Ui", "component": "Button"}}]},
        {"name": "Ui", "components": [{"type": "Button", "caption": "first"}, {"type": "Widget"}, {"type": "Button"}]}]})");
    for (const auto& p : r.problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(r.ok());
    const auto& ui = r.scene->findPath("/Ui")->components();
    EXPECT_EQ(r.scene->findPath("/A")->get<Probe>()->widget.getComponent(), ui[0].get()) << "a Button is a Widget";
    // Naming the type picks the first Button, ui[0], and not the later one at ui[2].
    EXPECT_EQ(r.scene->findPath("/B")->get<Probe>()->widget.getComponent(), ui[0].get());
}

TEST(References, DuplicateNamesMatterOnlyWherePathsGo) {
    auto fine = loadText(R"({"objects": [{"name": "Coin"}, {"name": "Coin"},
        {"name": "A", "components": [{"type": "Probe", "other": "/A"}]}]})");
    EXPECT_TRUE(fine.ok());
    // The same two coins as above are now an error, because a path has to choose between them. The
    // single problem sits at the reference, not at the objects that share the name.
    auto bad = loadText(R"({"objects": [{"name": "Coin"}, {"name": "Coin"},
        {"name": "A", "components": [{"type": "Probe", "other": "/Coin"}]}]})");
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_EQ(bad.problems[0].text(),
              "inline.json: /objects/2/components/0/other: Probe.other: the path \"/Coin\" is not unique: there are 2 "
              "root objects called \"Coin\" (rename them, or write \"Coin#2\" for the second)");
}

TEST(References, AWrongReferenceLeavesNoScene) {
    // The path itself is good, since /B exists; what fails is the search for a Target component on
    // it.
    auto r = loadText(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "/B"}]}, {"name": "B"}]})");
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].text(), "inline.json: /objects/0/components/0/target: Probe.target: \"/B\" has no Target component");
}

}  // namespace
}  // namespace iron
