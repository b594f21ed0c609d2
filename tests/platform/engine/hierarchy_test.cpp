// Finding objects by name and path, and world transforms through parents.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "testkit/harness.h"

namespace iron {
namespace {

using test::Harness;

TEST(Hierarchy, FindByNamePathAndIndex) {
    Harness h;
    auto& mech = h.make("mech");
    auto& pelvis = mech.createChild("Mech").createChild("Root").createChild("Pelvis");
    pelvis.createChild("Body");
    auto& hidden = h.make("Hidden");
    hidden.setActive(false);

    EXPECT_EQ(h.scene().findPath("/mech/Mech/Root/Pelvis"), &pelvis);
    EXPECT_EQ(mech.findChild("Mech/Root/Pelvis/Body"), pelvis.child(0));
    EXPECT_EQ(mech.findChild("Mech/Nope"), nullptr);
    EXPECT_EQ(pelvis.path(), "/mech/Mech/Root/Pelvis");
    EXPECT_EQ(h.scene().find("Pelvis"), &pelvis);
    EXPECT_EQ(h.scene().find("Hidden"), nullptr) << "find sees active objects only";
    EXPECT_EQ(h.scene().findPath("/Hidden"), &hidden) << "paths reach inactive objects";
    EXPECT_EQ(pelvis.child(5), nullptr);
}

struct Shape : Component {};
struct Round : Shape {};
struct Labelled {
    virtual ~Labelled() = default;
    int label = 7;
};
// Its Component part does not start where the object does.
struct LabelledPart : Labelled, Component {};
struct Unused : Component {};

// Components are found by their class, by a class they derive from, and by an interface beside
// Component. Each answer is kept per component type, so every question is asked twice.
TEST(Hierarchy, ComponentsAreFoundByClassBaseAndInterface) {
    Harness h;
    auto& a = h.make("A");
    auto& round = a.add<Round>();
    auto& part = a.add<LabelledPart>();
    auto& b = h.make("B");
    auto& shape = b.add<Shape>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(a.get<Shape>(), &round) << "through its base, pass " << pass;
        EXPECT_EQ(a.get<Round>(), &round);
        EXPECT_EQ(b.get<Shape>(), &shape);
        EXPECT_EQ(b.get<Round>(), nullptr) << "a base is not its derived class";
        EXPECT_EQ(a.get<LabelledPart>(), &part);
        ASSERT_EQ(a.get<Labelled>(), static_cast<Labelled*>(&part));
        EXPECT_EQ(a.get<Labelled>()->label, 7);
        EXPECT_EQ(a.get<Unused>(), nullptr);
        std::vector<Shape*> shapes;
        a.getAllInChildren(shapes);
        EXPECT_EQ(shapes, std::vector<Shape*>{&round});
    }
    a.removeComponent(round);
    EXPECT_EQ(a.get<Shape>(), nullptr) << "a removed one is not found";
}

TEST(Hierarchy, WorldTransformsComposeThroughParents) {
    Harness h;
    auto& parent = h.make("P");
    parent.setPosition({10, 0, 0});
    parent.setRotation(Quat::euler(0, 90, 0));
    auto& child = parent.createChild("C");
    child.setLocalPosition({0, 0, 2});  // two units ahead of the parent
    EXPECT_TRUE(child.position() == Vec3(12, 0, 0)) << child.position();
    EXPECT_TRUE(child.forward() == Vec3(1, 0, 0)) << child.forward();
    child.setPosition({10, 5, 0});
    EXPECT_TRUE(child.localPosition() == Vec3(0, 5, 0)) << child.localPosition();
    child.setParent(nullptr);
    EXPECT_TRUE(child.position() == Vec3(10, 5, 0)) << "keeps its world pose";
    EXPECT_EQ(child.parent(), nullptr);
}

// World rotations are kept between reads: every way of turning something above an object must
// reach it, and its pose number must change with it.
TEST(Hierarchy, KeptWorldRotationsFollowEveryChangeAbove) {
    Harness h;
    auto& top = h.make("Top");
    auto& mid = top.createChild("Mid");
    auto& leaf = mid.createChild("Leaf");
    auto& other = h.make("Other");
    other.setRotation(Quat::euler(0, 45, 0));
    leaf.setLocalRotation(Quat::euler(10, 0, 0));
    auto expected = [&] {  // worked out from the root down, as it always was
        std::vector<const SceneObject*> chain;
        for (const SceneObject* o = &leaf; o; o = o->parent()) chain.insert(chain.begin(), o);
        Quat q = chain.front()->localRotation();
        for (size_t i = 1; i < chain.size(); ++i) q = (q * chain[i]->localRotation()).normalized();
        return q;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"top's local rotation", [&] { top.setLocalRotation(Quat::euler(0, 30, 0)); }},
        {"mid's Euler angles",
         [&] {
             mid.setLocalEulerAngles({0, 0, 20});
         }},
        {"top's world rotation", [&] { top.setRotation(Quat::euler(5, 60, 0)); }},
        {"mid rotated in place",
         [&] {
             mid.rotate({0, 15, 0});
         }},
        {"top looking somewhere",
         [&] {
             top.lookAt({3, 1, 7});
         }},
        {"mid under another parent", [&] { mid.setParent(&other, false); }},
        {"the new parent turned", [&] { other.setRotation(Quat::euler(0, -70, 0)); }},
        {"mid back at the root", [&] { mid.setParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        ASSERT_TRUE(leaf.rotation() == expected());  // read, so the kept value is fresh
        const uint32_t before = leaf.poseVersion();
        change();
        EXPECT_NE(leaf.poseVersion(), before) << what;
        const Quat q = leaf.rotation(), want = expected();
        EXPECT_EQ(q.x, want.x) << what;
        EXPECT_EQ(q.y, want.y) << what;
        EXPECT_EQ(q.z, want.z) << what;
        EXPECT_EQ(q.w, want.w) << what;
    }
    const uint32_t still = leaf.poseVersion();
    other.setPosition({1, 2, 3});
    EXPECT_EQ(leaf.poseVersion(), still) << "no longer above it";
}

// World positions are kept between reads too. Only the leaf's position is read here (never a
// rotation), so nothing else holds a kept value that would carry the change down by chance.
TEST(Hierarchy, KeptWorldPositionsFollowEveryChangeAbove) {
    Harness h;
    auto& top = h.make("Top");
    auto& mid = top.createChild("Mid");
    auto& leaf = mid.createChild("Leaf");
    auto& other = h.make("Other");
    top.setLocalPosition({1, 0, 0});
    mid.setLocalPosition({0, 2, 0});
    leaf.setLocalPosition({0, 0, 3});
    auto expected = [&] {  // worked out from the leaf up, as it always was
        Vec3 p = leaf.localPosition();
        for (const SceneObject* o = leaf.parent(); o; o = o->parent())
            p = o->localPosition() + o->localRotation() * scale(o->localScale(), p);
        return p;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"top moved",
         [&] {
             top.setLocalPosition({4, 0, -1});
         }},
        {"top turned", [&] { top.setLocalRotation(Quat::euler(0, 30, 0)); }},
        {"top scaled",
         [&] {
             top.setLocalScale({2, 2, 2});
         }},
        {"mid moved in the world",
         [&] {
             mid.setPosition({7, 1, 2});
         }},
        {"mid translated",
         [&] {
             mid.translate({0, 0, 1});
         }},
        {"mid rotated in place",
         [&] {
             mid.rotate({0, 15, 0});
         }},
        {"the leaf moved itself",
         [&] {
             leaf.setLocalPosition({1, 1, 1});
         }},
        {"mid under another parent", [&] { mid.setParent(&other, false); }},
        {"the new parent moved",
         [&] {
             other.setPosition({-5, 0, 0});
         }},
        {"the new parent turned", [&] { other.setRotation(Quat::euler(0, -70, 0)); }},
        {"mid back at the root", [&] { mid.setParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        ASSERT_TRUE(leaf.position() == expected()) << what;  // read, so the kept value is fresh
        const uint32_t before = leaf.poseVersion();
        change();
        EXPECT_NE(leaf.poseVersion(), before) << what;
        const Vec3 p = leaf.position(), want = expected();
        EXPECT_EQ(p.x, want.x) << what;
        EXPECT_EQ(p.y, want.y) << what;
        EXPECT_EQ(p.z, want.z) << what;
    }
}

TEST(Hierarchy, ReparentingUnderASwitchedOffParentDeactivates) {
    Harness h;
    auto& off = h.make("Off");
    off.setActive(false);
    auto& o = h.make("O");
    o.setParent(&off);
    EXPECT_FALSE(o.isActive());
    o.setParent(nullptr);
    EXPECT_TRUE(o.isActive());
}

}  // namespace
}  // namespace iron
