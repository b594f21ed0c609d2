// Finding objects by name and path, and world transforms through parents.
#include <gtest/gtest.h>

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
