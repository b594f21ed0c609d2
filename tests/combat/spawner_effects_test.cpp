// EnemySpawner and the scenery effects: spawn points, the "Tank001" delays, rates, and a frozen
// game.
#include <gtest/gtest.h>

#include <set>

#include "combat/disabler.h"
#include "combat/enemy_spawner.h"
#include "combat/enemy_tank_ai.h"
#include "combat/heli_fan_rotation.h"
#include "combat/lerp_testing.h"
#include "combat/rotate_flare_holder.h"
#include "combat/shake_camera.h"
#include "combat_fixture.h"
#include "platform/anim/limb_swing.h"
#include "platform/physics/collider.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_renderer.h"
#include "testkit/harness.h"

namespace iron::test {
namespace {

// Builds small scenes in a harness, steps them a counted number of frames and checks what the
// spawner and the effect components leave behind. For the spawner tests the order is fixed:
// makeSpawner first, since it sets the object that point hangs new points under, then the points,
// then the first step, by which the copies are made. The effect tests add a component to a bare
// object and compare its pose or size with a value worked out from the frame time. Several then
// set the time scale to 0 and step on, to show that the effect follows the game clock and not the
// frame count.
class SpawnerTest : public CombatTest {
  protected:
    // Puts the spawner at x = 100, far from the points the tests use, and keeps its object in the
    // shared field for later calls to point.
    EnemySpawner& makeSpawner(TemplateRef enemy) {
        SceneObject& o = h.make("Spawner");
        o.setPosition({100, 0, 0});
        auto& s = o.add<EnemySpawner>();
        s.Enemy = std::move(enemy);
        spawner = &o;
        return s;
    }
    // Without a parent the point goes under the spawner, so makeSpawner has to run first. The
    // position is in world space: C is placed at x = 3 and its copy is expected at x = 3, although
    // the spawner stands at 100.
    SceneObject& point(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& p = h.make(name, parent ? parent : spawner);
        p.setPosition(at);
        return p;
    }
    // Null until makeSpawner runs, then the object of the latest spawner made.
    SceneObject* spawner = nullptr;
};

// The list of points includes the spawner itself but no copy is made for that entry, so five
// points give four mechs.
TEST_F(SpawnerTest, EveryActivePointButTheSpawnersOwnGetsACopyDepthFirst) {
    TemplateRef mech = makeTemplate("Mech");
    auto& s = makeSpawner(mech);
    SceneObject& a = point("A", {1, 0, 0});
    point("A1", {1, 0, 1}, &a);
    point("B", {2, 0, 0});
    point("C", {3, 0, 0}).setEulerAngles({0, 90, 0});
    SceneObject& off = point("Off", {4, 0, 0});
    point("UnderOff", {5, 0, 0}, &off);
    // Switched off before the first step, so its child UnderOff, itself still active, drops out of
    // the list as well.
    off.setActive(false);
    h.step();

    ASSERT_EQ(s.SpawnPoints.size(), 5u);
    std::vector<std::string> order;
    for (auto& p : s.SpawnPoints) order.push_back(p->name());
    // Depth first puts A1, the child of A, ahead of A's sibling B.
    EXPECT_EQ(order, (std::vector<std::string>{"Spawner", "A", "A1", "B", "C"}));
    EXPECT_EQ(countRoots("Mech"), 4);
    // The field keeps the last copy made, which is the one for C: it has that point's position and
    // its turn of 90 degrees, and it is a root, not a child of the point.
    ASSERT_TRUE(s.temp);
    EXPECT_EQ(s.temp->position(), Vec3(3, 0, 0));
    EXPECT_TRUE(s.temp->rotation() == Quat::euler(0, 90, 0));
    EXPECT_EQ(s.temp->parent(), nullptr);
}

TEST_F(SpawnerTest, ASpawnerWithoutPointsSpawnsNothing) {
    auto& s = makeSpawner(makeTemplate("Mech"));
    h.step(10);
    EXPECT_EQ(countRoots("Mech"), 0);
    // The single entry is the spawner's own, which gets no copy.
    EXPECT_EQ(s.SpawnPoints.size(), 1u);
}

TEST_F(SpawnerTest, CopiesOfTank001DrawTheirOwnFireDelayFromFiveToEight) {
    TemplateRef tankTemplate = makeTemplate("Tank001");
    // The template is held as const, so the cast is needed to put the component on it before the
    // copies are taken. Its delay of 3 lies outside 5 to 8, so a copy that merely kept it would
    // fail below.
    const_cast<SceneObject&>(*tankTemplate.get()).add<EnemyTankAI>().FireDelay = 3;
    makeSpawner(tankTemplate);
    for (int i = 0; i < 12; ++i) point("P" + std::to_string(i), {float(i), 0, 0});
    h.step();
    std::set<float> delays;
    for (auto& root : h.scene().roots()) {
        // The spawner is a root too and carries no EnemyTankAI, so roots of other names are
        // skipped before the component is read.
        if (root->name() != "Tank001") continue;
        float d = root->get<EnemyTankAI>()->FireDelay;
        EXPECT_GE(d, 5.0f);
        EXPECT_LE(d, 8.0f);
        delays.insert(d);
    }
    // A set drops equal values: one draw shared by the twelve copies would leave a size of 1.
    EXPECT_EQ(delays.size(), 12u);  // drawn anew for each copy
}

// The same setup as for Tank001 with only the template's name changed, so the name alone decides
// whether the delay of 3 is replaced.
TEST_F(SpawnerTest, CopiesOfOtherTanksKeepTheDesignersFireDelay) {
    TemplateRef tankTemplate = makeTemplate("Tank002");
    const_cast<SceneObject&>(*tankTemplate.get()).add<EnemyTankAI>().FireDelay = 3;
    makeSpawner(tankTemplate);
    point("P", {1, 0, 0});
    h.step();
    EXPECT_FLOAT_EQ(h.scene().find("Tank002")->get<EnemyTankAI>()->FireDelay, 3);
}

class EffectsTest : public CombatTest {};

TEST_F(EffectsTest, TheFlareHolderTurnsAboutItsOwnAxesInOrder) {
    SceneObject& o = h.make("Flare");
    o.setEulerAngles({0, 0, 30});
    o.add<RotateFlareHolder>();
    // One frame runs before the start is read, so that the comparison covers exactly one later
    // frame.
    h.step(1);
    Quat start = o.rotation();
    h.step(1);
    float dt = 1.0f / 60.0f;
    // Multiplying on the right turns about the object's own, already turned axes, so the order Y,
    // X, Z matters. At 1/60 s a frame the turns are -1, -0.5 and -0.2 degrees.
    Quat expected = start * Quat::euler(0, -60 * dt, 0) * Quat::euler(-30 * dt, 0, 0) *
                    Quat::euler(0, 0, -12 * dt);
    EXPECT_LT(angleBetween(o.rotation(), expected), 1e-3f);
}

TEST_F(EffectsTest, TheRotorTurnsTenThousandDegreesASecondAboutItsAxis) {
    SceneObject& o = h.make("Rotor");
    auto& fan = o.add<HeliFanRotation>();
    fan.HeliAxisToRotate = HeliFanRotation::Axis::Y;
    h.step(60);  // one second: the first frame ticks too
    EXPECT_NEAR(fan.rot, 10000, 0.5f);
    // The local rotation is written outright from the summed angle, not added to the last pose,
    // which is why a change of axis below shows at once in the next frame.
    EXPECT_TRUE(o.localRotation() == Quat::euler(0, fan.rot, 0));
    fan.HeliAxisToRotate = HeliFanRotation::Axis::X;
    h.step(1);
    // Turning about X comes with a fixed 90 degrees about Y; the other two axes have no such
    // offset.
    EXPECT_TRUE(o.localRotation() == Quat::euler(fan.rot, 90, 0));
    fan.HeliAxisToRotate = HeliFanRotation::Axis::Z;
    h.step(1);
    EXPECT_TRUE(o.localRotation() == Quat::euler(0, 0, fan.rot));
    Quat held = o.localRotation();
    // A value outside the enum matches no axis, and the rotor keeps the rotation it had.
    fan.HeliAxisToRotate = HeliFanRotation::Axis(7);
    h.step(1);
    EXPECT_TRUE(o.localRotation() == held);
}

// What a piece that moves only for the picture may carry before a headless run leaves it
// still, for each of the movers that stop then: anything play could read keeps it moving.
TEST(PictureOnlyMovers, WithNothingDrawingOnlyPiecesCarryingNothingButRenderersStandStill) {
    // What the mover carries, on a child piece or on its own object. Nothing makes no child at
    // all, while EmptyPoint makes one without components, and the two expect opposite results.
    enum class Below { Nothing, Mesh, Particles, MeshAndCollider, EmptyPoint, OwnCollider };
    struct Case {
        const char* what;
        Below below;
        bool nothingDraws;
        bool moves;
    } cases[] = {
        {"bare, headless", Below::Nothing, true, false},
        {"a drawn piece, headless", Below::Mesh, true, false},
        {"a particle effect, headless", Below::Particles, true, false},
        {"a drawn piece with a collider, headless", Below::MeshAndCollider, true, true},
        {"an empty point code may read, headless", Below::EmptyPoint, true, true},
        {"a collider on the mover's own object, headless", Below::OwnCollider, true, true},
        {"a drawn piece, in a window", Below::Mesh, false, true},
    };
    using Add = Component& (*)(SceneObject&);
    // Lambdas without captures convert to one function pointer type, and returning the common base
    // Component lets a single table hold movers of different classes.
    const std::pair<const char*, Add> movers[] = {
        {"HeliFanRotation", [](SceneObject& o) -> Component& { return o.add<HeliFanRotation>(); }},
        {"ShakeCamera", [](SceneObject& o) -> Component& { return o.add<ShakeCamera>(); }},
        {"LimbSwing", [](SceneObject& o) -> Component& { return o.add<LimbSwing>(); }},
    };
    for (const auto& [name, add] : movers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            EngineConfig config;
            // Set before the harness is built from it; each pair of mover and case gets a harness
            // of its own, so nothing carries over.
            config.nothingDraws = c.nothingDraws;
            Harness h(config);
            SceneObject& mover = h.make("Mover");
            if (c.below != Below::Nothing) h.make("Piece", &mover);
            // With no child there is nothing to fetch, so the piece stands for the mover itself;
            // the switch adds nothing to it in that case.
            SceneObject& piece = c.below == Below::Nothing ? mover : *mover.child(0);
            switch (c.below) {
                case Below::Nothing:
                    break;
                case Below::Mesh:
                    piece.add<MeshRenderer>();
                    break;
                case Below::Particles:
                    piece.add<ParticleRenderer>();
                    break;
                case Below::MeshAndCollider:
                    piece.add<MeshRenderer>();
                    piece.add<BoxCollider>();
                    break;
                case Below::EmptyPoint:
                    break;
                case Below::OwnCollider:
                    piece.add<MeshRenderer>();
                    // The collider goes on the mover and the renderer on the child, so looking
                    // only at the children would miss it.
                    mover.add<BoxCollider>();
                    break;
            }
            // Added after the pieces, so they are in place before the mover's first frame.
            add(mover);
            // Two frames let the writes made at the start pass; only a change of version during
            // the next three counts as moving.
            h.step(2);
            const uint32_t before = mover.poseVersion();
            h.step(3);
            EXPECT_EQ(mover.poseVersion() != before, c.moves);
        }
}

// The value climbs from 0 to the length and walks back: 0.75 with length 0.5 goes up 0.5 and back
// 0.25, giving 0.25, and 13 with length 10 gives 7. A length of 0 or less has no range to move in
// and gives 0.
TEST_F(EffectsTest, TheWobblePingPongsAndAZeroOrNegativeComponentStaysAtZero) {
    EXPECT_FLOAT_EQ(ShakeCamera::wobble(0.25f, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ShakeCamera::wobble(0.75f, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ShakeCamera::wobble(3, 10), 3);
    EXPECT_FLOAT_EQ(ShakeCamera::wobble(13, 10), 7);
    EXPECT_FLOAT_EQ(ShakeCamera::wobble(5, 0), 0);
    EXPECT_FLOAT_EQ(ShakeCamera::wobble(5, -0.3f), 0);
}

TEST_F(EffectsTest, TheCameraShakeIsMostlyARollFollowingTheGameClock) {
    SceneObject& o = h.make("Cam");
    o.setRotation(Quat(0.9f, 0.1f, 0.3f, 0.3f).normalized());
    auto& shake = o.add<ShakeCamera>();
    h.step(1);
    // The lengths come from the components of the starting quaternion, not from angles in degrees.
    // X and Y therefore swing by less than 1 degree, while z + 10 lets the roll reach 10.3.
    Quat q = Quat(0.9f, 0.1f, 0.3f, 0.3f).normalized();
    EXPECT_FLOAT_EQ(shake.xPos, q.x);
    EXPECT_FLOAT_EQ(shake.zPos, q.z);
    h.step(2);
    float t = float(h.time().gameClock() * 100);
    Quat expected = Quat::euler(ShakeCamera::wobble(t, q.x), ShakeCamera::wobble(t, q.y),
                                ShakeCamera::wobble(t, q.z + 10));
    EXPECT_LT(angleBetween(o.rotation(), expected), 1e-3f);
    Quat frozen = o.rotation();
    // With the game clock held the wobble gets the same input each frame, so the rotation must be
    // exactly equal, not just near.
    h.time().setTimeScale(0);
    h.step(30);
    EXPECT_TRUE(o.rotation() == frozen);
}

TEST_F(EffectsTest, TheDisablerShrinksItsParticlesAndGoesAfterTwentySeconds) {
    SceneObject& o = h.make("Smoke");
    auto& psr = o.add<ParticleRenderer>();
    psr.maxParticleSize = 0.5f;
    o.add<Disabler>();
    h.step(1);
    float size = psr.maxParticleSize;
    h.time().setTimeScale(0);
    // Ten frozen seconds count neither toward the shrinking nor toward the twenty seconds; if they
    // did, the object would be gone before the check at 19.97 s.
    h.step(600);
    EXPECT_FLOAT_EQ(psr.maxParticleSize, size);
    h.time().setTimeScale(1);
    h.step(1198);  // 19.97 s
    ASSERT_NE(h.scene().find("Smoke"), nullptr);
    // The size falls by 1/60 a second: 0.5 less about 0.333 leaves about 0.167.
    EXPECT_NEAR(psr.maxParticleSize, 0.5f - 19.97f / 60, 1e-3f);
    h.step(3);
    EXPECT_EQ(h.scene().find("Smoke"), nullptr);
}

TEST_F(EffectsTest, TheDisablerSetsATinySizeToZero) {
    SceneObject& o = h.make("Smoke");
    auto& psr = o.add<ParticleRenderer>();
    psr.maxParticleSize = 0.0005f;
    o.add<Disabler>();
    h.step(2);
    // Exactly 0, so a size this small does not run on below zero.
    EXPECT_EQ(psr.maxParticleSize, 0);
}

// The way takes ten seconds: 300 frames are 5 s, which puts the mover at (5, 0, 10), half of the
// end point.
TEST_F(EffectsTest, TheStraightMoveIsHalfwayAtFiveSecondsAndStaysAtTheEndFromTen) {
    SceneObject& mover = h.make("Mover");
    SceneObject& from = h.make("From");
    from.setPosition({0, 0, 0});
    SceneObject& to = h.make("To");
    to.setPosition({10, 0, 20});
    auto& lerp = mover.add<LerpTesting>();
    lerp.MoveObj = ObjectRef(mover);
    lerp.StartPos = ObjectRef(from);
    lerp.EndPos = ObjectRef(to);
    h.step(300);
    EXPECT_NEAR(mover.position().x, 5, 1e-3f);
    EXPECT_NEAR(mover.position().z, 10, 1e-3f);
    h.time().setTimeScale(0);
    h.step(100);
    EXPECT_NEAR(mover.position().x, 5, 1e-3f);
    h.time().setTimeScale(1);
    h.step(400);
    // 700 unfrozen frames are past the 600 the way takes, so the mover must stand on the end point
    // exactly and not beyond it.
    EXPECT_EQ(mover.position(), Vec3(10, 0, 20));
    to.setPosition({-4, 0, 0});  // it follows the end point when that moves
    h.step(1);
    EXPECT_EQ(mover.position(), Vec3(-4, 0, 0));
    // Once there it stays put, whatever else moves it, and whatever moves the point's parent.
    mover.setPosition({7, 7, 7});
    h.step(1);
    EXPECT_EQ(mover.position(), Vec3(-4, 0, 0));
    SceneObject& base = h.make("Base");
    // The base is still at the origin here, so the new parent leaves the end point where it was;
    // raising the base by 3 then lifts the point, and the mover with it.
    to.setParent(&base);
    h.step(1);
    base.setPosition({0, 3, 0});
    h.step(1);
    EXPECT_EQ(mover.position(), Vec3(-4, 3, 0));
}

TEST_F(EffectsTest, TheFlareAndTheRotorStandStillWhileFrozen) {
    SceneObject& flare = h.make("Flare");
    flare.add<RotateFlareHolder>();
    SceneObject& rotor = h.make("Rotor");
    auto& fan = rotor.add<HeliFanRotation>();
    // A few running frames first, so the angles held during the freeze are not just the starting
    // ones.
    h.step(5);
    Quat f = flare.rotation();
    Quat r = rotor.localRotation();
    float rot = fan.rot;
    h.time().setTimeScale(0);
    h.step(60);
    EXPECT_TRUE(flare.rotation() == f);
    EXPECT_TRUE(rotor.localRotation() == r);
    EXPECT_EQ(fan.rot, rot);
}

}  // namespace
}  // namespace iron::test
