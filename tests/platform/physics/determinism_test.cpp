// The same world given the same inputs steps the same way, run after run.
#include "physics_fixture.h"

namespace iron {
namespace {

// Builds a floor and a leaning column of 24 turned crates in a fresh harness, blasts them after 30
// steps and returns each crate's final position and rotation as 7 floats. The test runs it twice
// in one process, so state carried over from the first world can show as a difference too.
std::vector<float> simulate() {
    registerPhysicsComponents();
    test::Harness h(1.0f / 60.0f);
    auto& ground = h.make("Floor");
    ground.setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {50, 1, 50};
    std::vector<SceneObject*> things;
    for (int i = 0; i < 24; ++i) {
        auto& o = h.make("Crate");
        o.setPosition({float(i % 4) * 0.7f - 1, 1.0f + float(i) * 1.1f, float(i % 3) * 0.4f});
        o.setRotation(Quat::euler(float(i) * 7, float(i) * 13, 0));
        o.add<Body>().mass = 1 + float(i % 5);
        o.add<BoxCollider>();
        things.push_back(&o);
    }
    h.step(30);
    things[3]->get<Body>()->addExplosionForce(300, {0, 0, 0}, 8);
    h.step(200);
    std::vector<float> out;
    for (auto* o : things) {
        Vec3 p = o->position();
        Quat q = o->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoRunsAgreeToTheLastBit) {
    std::vector<float> first = simulate();
    std::vector<float> second = simulate();
    ASSERT_EQ(first.size(), second.size());
    // The printed index locates a mismatch: i / 7 is the crate and i % 7 the value, so 23 is crate
    // 3's z.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace iron
