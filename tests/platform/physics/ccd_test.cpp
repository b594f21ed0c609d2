// Fast small bodies are swept: a shell at 500 units/s does not pass through a thin wall.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;
using test::Probe;

struct ShotCase {
    float speed;
    float radius;
    bool wallHasBody;  // a kinematic wall (a tank hull) rather than scenery
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.speed << " units/s, radius " << c.radius
        << (c.wallHasBody ? ", kinematic wall" : ", scenery wall");
}

class ShotTest : public PhysicsTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTest, AShellStopsAtAThinWall) {
    const ShotCase& c = GetParam();
    auto& wall = crate("Wall", {0, 0, 30}, {10, 10, 0.5f}, c.wallHasBody);
    if (c.wallHasBody) wall.get<Body>()->isKinematic = true;
    auto& wallProbe = wall.add<Probe>();
    // Start it so that no step ends inside the wall.
    auto& shell = ball("Shell", {0, 0, 0.37f}, c.radius, 0.2f);
    Body& body = *shell.get<Body>();
    body.useGravity = false;
    body.setVelocity({0, 0, c.speed});
    auto& shellProbe = shell.add<Probe>();
    h.step(20);
    EXPECT_LT(shell.position().z, 30) << "the shell stays on the near side of the wall";
    ASSERT_EQ(shellProbe.contacts.size(), 1u);
    EXPECT_EQ(shellProbe.contacts[0].otherObject, &wall);
    EXPECT_EQ(wallProbe.contacts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotTest,
                         ::testing::Values(ShotCase{500, 0.1f, false}, ShotCase{500, 0.1f, true},
                                           ShotCase{1000, 0.05f, false},
                                           ShotCase{200, 0.15f, false}));

TEST_F(PhysicsTest, ASweptShellStillPassesThroughTriggers) {
    auto& zone = h.make("Zone");
    zone.setPosition({0, 0, 15});
    auto& c = zone.add<BoxCollider>();
    c.size = {10, 10, 0.5f};
    c.isTrigger = true;
    auto& shell = ball("Shell", {0, 0, 0.37f}, 0.1f, 0.2f);
    shell.get<Body>()->useGravity = false;
    shell.get<Body>()->setVelocity({0, 0, 500});
    h.step(10);
    EXPECT_GT(shell.position().z, 40);
}

}  // namespace
}  // namespace iron
