// Unusable designer values: a clear message naming the component, and no crash.
#include <functional>

#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;

// One unusable setup: make adds the collider to the given object and returns it, and message is
// the part of the log text that must appear.
struct BadCollider {
    const char* name;
    std::function<Collider&(SceneObject&)> make;
    const char* message;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const BadCollider& c, std::ostream* os) {
    *os << c.name;
}

class BadColliderTest : public PhysicsTest, public ::testing::WithParamInterface<BadCollider> {};

TEST_P(BadColliderTest, IsReportedAndLeftOut) {
    auto& o = h.make("Thing");
    Collider& c = GetParam().make(o);
    // Several steps, so the collider has been through the physics step and the refusal must hold
    // without a crash.
    h.step(3);
    EXPECT_TRUE(h.log().contains(GetParam().message)) << testing::PrintToString(h.log().texts());
    // The message must also carry the object's path, so a designer can find the faulty component.
    EXPECT_TRUE(h.log().contains("on /Thing"));
    EXPECT_FALSE(c.isInWorld());
}

// The last argument builds each test's name from the case's name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Colliders, BadColliderTest,
    ::testing::Values(BadCollider{"FlatBox",
                                  [](SceneObject& o) -> Collider& {
                                      auto& c = o.add<BoxCollider>();
                                      // A single flat side is enough to refuse the box.
                                      c.size = {1, 0, 1};
                                      return c;
                                  },
                                  "box size must be above 0"},
                      BadCollider{"NoRadius",
                                  [](SceneObject& o) -> Collider& {
                                      auto& c = o.add<SphereCollider>();
                                      c.radius = -1;
                                      return c;
                                  },
                                  "sphere radius must be above 0 (it is -1)"},
                      BadCollider{"Sideways",
                                  [](SceneObject& o) -> Collider& {
                                      auto& c = o.add<CapsuleCollider>();
                                      // Valid axes are 0 to 2, so 3 is the first value past the
                                      // end.
                                      c.direction = 3;
                                      return c;
                                  },
                                  "capsule direction must be 0 (X), 1 (Y) or 2 (Z), not 3"},
                      BadCollider{"EmptyMesh",
                                  [](SceneObject& o) -> Collider& { return o.add<MeshCollider>(); },
                                  "needs triangles or boxes"},
                      BadCollider{"BadIndex",
                                  [](SceneObject& o) -> Collider& {
                                      auto& c = o.add<MeshCollider>();
                                      c.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
                                      // Three vertices allow indices 0 to 2. The message gives
                                      // both the bad index, 7, and its place in the list, 2.
                                      c.triangles = {0, 1, 7};
                                      return c;
                                  },
                                  "triangle index 7 at 2 is outside the 3 vertices"},
                      BadCollider{"BoxWithoutSize",
                                  [](SceneObject& o) -> Collider& {
                                      auto& c = o.add<MeshCollider>();
                                      // Centres and sizes are parallel lists, so one centre with
                                      // no size leaves a box incomplete.
                                      c.boxCenters = {{0, 0, 0}};
                                      return c;
                                  },
                                  "each box needs a centre and a size"}),
    [](const testing::TestParamInfo<BadCollider>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, AnUnusableMassIsReportedOnceAndOneIsUsed) {
    auto& b = ball("Ball", {0, 10, 0});
    b.get<Body>()->mass = 0;
    h.step(50);
    // Counted over all 50 steps: the report must not repeat each time the mass is used.
    EXPECT_EQ(h.log().count("Body on /Ball: mass must be above 0 (it is 0); using 1"), 1u);
    // Fifty steps are one second, a fall of about 4.9 units from 10, which leaves the ball near
    // 5.1.
    EXPECT_LT(b.position().y, 6) << "it still falls";
    // Shows that the replacement mass really is 1: an impulse of 100 adds 100 units/s, and the
    // second of falling takes off about 10, leaving roughly 90.
    b.get<Body>()->addForce({0, 100, 0}, ForceMode::Impulse);
    EXPECT_GT(b.get<Body>()->velocity().y, 80);
}

TEST_F(PhysicsTest, ASecondBodyOnOneObjectIsRefused) {
    auto& o = ball("Ball", {0, 10, 0});
    auto& second = o.add<Body>();
    EXPECT_FALSE(second.isInWorld());
    EXPECT_TRUE(h.log().contains("Body on /Ball: an object takes one body only"));
    // The first body must go on working after the second is refused, so the ball still falls.
    h.step(10);
    EXPECT_LT(o.position().y, 10);
}

TEST_F(PhysicsTest, GroundUnderABodyStaysPut) {
    auto& o = h.make("Carrier");
    o.add<Body>().useGravity = false;
    auto& mesh = o.add<MeshCollider>();
    mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
    mesh.triangles = {0, 2, 1};
    h.step();
    // The mesh is in the world as fixed ground even though its own object has a body.
    EXPECT_TRUE(mesh.isInWorld());
    EXPECT_EQ(mesh.attachedBody(), nullptr) << "triangles never move with a body";
}

}  // namespace
}  // namespace iron
