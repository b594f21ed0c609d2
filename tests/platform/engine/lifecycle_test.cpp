// The fixed frame order and the lifecycle callbacks, checked with recording components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testkit/harness.h"
#include "testkit/recorder.h"

namespace iron {
namespace {

using test::Harness;
using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;

TEST(Lifecycle, FrameOrderAcrossObjectsAndSteps) {
    Harness h(0.02f);  // one physics tick per frame
    Journal j;
    auto& a = h.make("A");
    auto& b = h.make("B");
    a.add<Recorder>(&j, "a");
    b.add<Recorder>(&j, "b");
    EXPECT_THAT(j, ElementsAre("a.create", "a.activate", "b.create", "b.activate"));
    j.clear();
    h.step();
    EXPECT_THAT(j, ElementsAre("a.first", "b.first", "a.physics", "b.physics", "a.frame", "b.frame",
                               "a.late", "b.late"));
}

// Adds a prepared tree at the root when it becomes active.
struct RootMaker : Component {
    std::unique_ptr<SceneObject> tree;
    void onActivate() override {
        if (tree) scene()->adopt(std::move(tree));
    }
};

// The tick lists are kept from frame to frame and brought up to date by the cheapest way that
// fits the change; whatever happens, the ticks must run in the order a walk of the whole scene
// gives.
TEST(Lifecycle, TicksFollowSceneOrderThroughAdditionsSwitchesAndRemovals) {
    Harness h;
    Journal j;
    // A tree made outside the scene with a recorder on it and on a child, as a copy is.
    auto tree = [&](const std::string& label) {
        auto t = std::make_unique<SceneObject>(label);
        t->add<Recorder>(&j, label);
        t->createChild(label + "/kid").add<Recorder>(&j, label + "/kid");
        return t;
    };
    auto adopt = [&](const std::string& label, SceneObject* parent = nullptr) -> SceneObject& {
        return h.scene().adopt(tree(label), parent);
    };
    auto& a = adopt("a");
    auto& b = adopt("b");
    std::function<void(const SceneObject&, Journal&)> walk = [&](const SceneObject& o,
                                                                 Journal& out) {
        if (!o.isActive()) return;
        for (const auto& c : o.components())
            if (auto* r = dynamic_cast<const Recorder*>(c.get()); r && r->isActive())
                out.push_back(r->label() + ".frame");
        for (const auto& ch : o.children()) walk(*ch, out);
    };
    SceneObject* c = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a new root", [&] { c = &adopt("c"); }},
        {"two new roots, the first switched off at once",
         [&] {
             adopt("d").setActive(false);
             adopt("e");
         }},
        {"a tree under an early root", [&] { adopt("a2", &a); }},
        {"a root removed", [&] { h.scene().remove(b); }},
        {"a component switched off", [&] { c->components().front()->setEnabled(false); }},
        {"and on again", [&] { c->components().front()->setEnabled(true); }},
        {"a new root that makes another as it comes on",
         [&] {
             auto t = tree("f");
             t->add<RootMaker>().tree = tree("g");
             h.scene().adopt(std::move(t));
         }},
        {"a new root removed in the same frame", [&] { h.scene().remove(adopt("h")); }},
        {"a new root, then an early object switched off",
         [&] {
             adopt("i");
             a.child(0)->setActive(false);
         }},
        {"a new root, then a component added to an early one",
         [&] {
             adopt("k");
             a.add<Recorder>(&j, "a+");
         }},
        {"an early object switched back on", [&] { a.child(0)->setActive(true); }},
        {"a root removed at the end of the frame, then a new one",
         [&] {
             h.scene().removeAtEndOfFrame(*c);
             h.step();
             adopt("m");
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        h.step();  // first frames for what is new
        j.clear();
        h.step();
        Journal expected;
        for (const auto& r : h.scene().roots()) walk(*r, expected);
        EXPECT_EQ(test::only(j, "frame"), expected) << what;
    }
}

// Stops its frame ticks on its first frame, as a piece that only moves for the picture does.
struct FrameStopper : Recorder {
    using Recorder::Recorder;
    void onFirstFrame() override {
        Recorder::onFirstFrame();
        stopFrameTicks();
    }
};

// A stopped frame tick stays stopped through a switch off and on and through the list being
// rebuilt for something new earlier in the scene, while its other ticks and its neighbours'
// frame ticks go on.
TEST(Lifecycle, AStoppedFrameTickStaysStoppedAndTheOtherTicksGoOn) {
    Harness h(0.02f);
    Journal j;
    auto& a = h.make("A");
    auto& b = h.make("B");
    a.add<FrameStopper>(&j, "a");
    b.add<Recorder>(&j, "b");
    h.step();
    j.clear();
    h.step();
    EXPECT_THAT(test::without(j, "physics"), ElementsAre("b.frame", "a.late", "b.late"));
    a.setActive(false);
    a.setActive(true);
    h.make("C", &a).add<Recorder>(&j, "c");  // new in the middle: the lists are walked anew
    h.step();
    j.clear();
    h.step();
    EXPECT_THAT(test::only(j, "frame"), ElementsAre("c.frame", "b.frame"));
    EXPECT_THAT(test::only(j, "late"), ElementsAre("a.late", "c.late", "b.late"));
}

TEST(Lifecycle, SceneLoadCreatesAllBeforeActivatingAny) {
    Harness h;
    Journal j;
    h.engine().scenes().registerBuilder("Two", [&](Scene& s) {
        s.createObject("A").add<Recorder>(&j, "a");
        auto& b = s.createObject("B");
        b.add<Recorder>(&j, "b");
        b.createChild("C").add<Recorder>(&j, "c");
    });
    h.engine().scenes().load("Two");
    EXPECT_TRUE(j.empty()) << "a load takes effect at the start of the next frame";
    h.step();
    ASSERT_GE(j.size(), 9u);
    EXPECT_THAT(Journal(j.begin(), j.begin() + 9),
                ElementsAre("a.create", "b.create", "c.create", "a.activate", "b.activate",
                            "c.activate", "a.first", "b.first", "c.first"));
}

TEST(Lifecycle, SubtreeActivationFollowsTheParents) {
    Harness h;
    Journal j;
    auto& parent = h.make("Parent");
    parent.setActive(false);
    auto& child = parent.createChild("Child");
    child.add<Recorder>(&j, "child");
    EXPECT_FALSE(child.isActive());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(j.empty()) << "an object under a switched-off parent is not created yet";

    parent.setActive(true);
    EXPECT_THAT(j, ElementsAre("child.create", "child.activate"));
    j.clear();
    parent.setActive(false);
    EXPECT_THAT(j, ElementsAre("child.deactivate"));
    j.clear();
    parent.setActive(true);
    EXPECT_THAT(j, ElementsAre("child.activate")) << "onCreate comes only once";
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotActivated) {
    Harness h;
    Journal j;
    auto& parent = h.make("P");
    parent.setActive(false);
    auto& r = parent.add<Recorder>(&j, "r");
    r.setEnabled(false);
    parent.setActive(true);
    EXPECT_THAT(j, ElementsAre("r.create"));
    h.step();
    EXPECT_THAT(j, ElementsAre("r.create")) << "no ticks for a disabled component";
    r.setEnabled(true);
    h.step();
    EXPECT_THAT(test::without(j, "physics"),
                ElementsAre("r.create", "r.activate", "r.first", "r.frame", "r.late"));
}

// Switches another object on during its first frame.
class Switcher : public Component {
  public:
    SceneObject* target = nullptr;
    void onFirstFrame() override { target->setActive(true); }
};

TEST(Lifecycle, ObjectSwitchedOnByAFirstFrameGetsItsFirstFrameInTheSameFrame) {
    Harness h;
    Journal j;
    auto& late = h.make("Late");
    late.setActive(false);
    late.add<Recorder>(&j, "late");
    h.make("Switch").add<Switcher>().target = &late;
    h.step();
    EXPECT_THAT(test::only(j, "first"), ElementsAre("late.first"));
    EXPECT_THAT(test::only(j, "frame"), ElementsAre("late.frame"));
}

// Switches another object on during its frame tick: too late for this frame's first frames.
class FrameSwitcher : public Component {
  public:
    SceneObject* target = nullptr;
    void onFrame() override {
        if (target) target->setActive(true);
        target = nullptr;
    }
};

TEST(Lifecycle, ComponentSwitchedOnAfterFirstFramesWaitsForTheNextFrame) {
    Harness h;
    Journal j;
    auto& late = h.make("Late");
    late.setActive(false);
    late.add<Recorder>(&j, "late");
    h.make("Switch").add<FrameSwitcher>().target = &late;
    h.step();
    EXPECT_THAT(j, ElementsAre("late.create", "late.activate")) << "no tick before its first frame";
    j.clear();
    h.step();
    EXPECT_THAT(test::without(j, "physics"), ElementsAre("late.first", "late.frame", "late.late"));
}

// Reads a required reference that the designer left empty.
class NeedsTarget : public Component {
  public:
    ObjectRef Target;
    int frames = 0;
    void onFrame() override {
        ++frames;
        IRON_REQUIRED(Target).setActive(false);
    }
};

TEST(Lifecycle, EmptyRequiredReferenceIsLoggedAndTheGameGoesOn) {
    Harness h;
    registry().add<NeedsTarget>("NeedsTarget", [](TypeBuilder<NeedsTarget>& t) {
        t.field("Target", &NeedsTarget::Target, FieldFlag::Required);
    });
    auto& o = h.make("Holder");
    auto& c = o.add<NeedsTarget>();
    Journal j;
    h.make("After").add<Recorder>(&j, "after");
    h.step(2);
    EXPECT_EQ(c.frames, 2);
    EXPECT_EQ(test::only(j, "frame").size(), 2u) << "later components still tick";
    auto errors = h.log().texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "NeedsTarget.onFrame on /Holder: NeedsTarget.Target is not set (on /Holder)");
}

}  // namespace
}  // namespace iron
