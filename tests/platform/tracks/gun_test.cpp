// TankGun: shells at the muzzle, reload, rounds, ammunition change and the "player fired" hook.
#include "tracks_fixture.h"

namespace iron {
namespace {

using test::TracksTest;

// Fires guns built by the TracksTest fixture and checks the shells, the rounds left and the reload
// clock. fire() tells whether a shot was made and lastShell() gives the copy it put into the
// scene; reload and shell lifetime move on only with h.step(), 0.02 s at a time. The tests step
// the harness at least once between building a tank and its first shot. Shells are counted by name
// among objects without a parent, which leaves out the templates, since those are kept outside the
// scene.
int shellsInScene(Scene& s, const std::string& name = "Shell") {
    int n = 0;
    s.forEachObject([&](SceneObject& o) { n += o.name() == name && o.parent() == nullptr; });
    return n;
}

TEST_F(TracksTest, AShotCopiesTheShellAtTheMuzzleWithItsSpeedAndRemovesItLater) {
    auto& t = tank("Tank");
    // There is no floor in this test; a kinematic body keeps the tank from falling.
    t.get<Body>()->isKinematic = true;
    TankGun& g = gun(t);
    TankAmmunition& kind = *g.current();
    kind.speed = 80;
    kind.shellLifetime = 1;
    h.step();
    // The enemy behaviour aims by turning the main gun object.
    g.mainGun->setRotation(Quat::euler(0, 90, 0));
    ASSERT_TRUE(g.fire());
    SceneObject* shell = g.lastShell();
    ASSERT_NE(shell, nullptr);
    Vec3 muzzle = g.muzzle->position();
    EXPECT_EQ(shell->position(), muzzle);
    EXPECT_TRUE(shell->isActive());
    // A yaw of 90 degrees turns +z into +x, so the whole speed of 80 lies on x.
    EXPECT_NEAR(distance(shell->get<Body>()->velocity(), Vec3(80, 0, 0)), 0, 1e-3f);
    // The reference turns false once the shell is removed, where the plain pointer would dangle.
    ObjectRef ref(shell);
    h.step(10);
    EXPECT_NEAR(ref->position().x, muzzle.x + 80 * 0.2f, 0.01f) << "it flies along the gun";
    // 55 steps in all are 1.1 s, just past the lifetime of 1 s.
    h.step(45);
    EXPECT_FALSE(ref) << "gone after its lifetime";
}

TEST_F(TracksTest, ReloadBlocksUntilItsTimeHasPassed) {
    auto& t = tank("Tank");
    TankGun& g = gun(t);
    g.current()->reloadTime = 1.5f;
    h.step();
    ASSERT_TRUE(g.fire());
    EXPECT_TRUE(g.isReloading());
    EXPECT_NEAR(g.reloadRemaining(), 1.5f, 1e-4f);
    h.step(70);  // 1.4 s
    EXPECT_FALSE(g.fire());
    EXPECT_EQ(g.roundsLeft(), 19) << "a blocked shot costs nothing";
    // 80 steps since the shot, 1.6 s against a reload of 1.5 s.
    h.step(10);
    EXPECT_TRUE(g.fire());
    EXPECT_EQ(shellsInScene(h.scene()), 2);
}

TEST_F(TracksTest, ReloadStandsStillWhileTheGameIsFrozen) {
    auto& t = tank("Tank");
    TankGun& g = gun(t);
    h.step();
    ASSERT_TRUE(g.fire());
    h.time().setTimeScale(0);
    // Four seconds of steps, which at a time scale of 0 take nothing off the reload.
    h.step(200);
    EXPECT_TRUE(g.isReloading());
    h.time().setTimeScale(1);
    h.step(110);
    EXPECT_FALSE(g.isReloading());
}

TEST_F(TracksTest, AmmunitionRunsOut) {
    auto& t = tank("Tank");
    TankGun& g = gun(t);
    g.current()->count = 2;
    // With no reload the shots can follow each other without a step, so only the count can stop
    // them.
    g.current()->reloadTime = 0;
    h.step();
    EXPECT_TRUE(g.fire());
    EXPECT_TRUE(g.fire());
    EXPECT_EQ(g.roundsLeft(), 0);
    EXPECT_FALSE(g.fire());
    EXPECT_EQ(shellsInScene(h.scene()), 2);
}

TEST_F(TracksTest, AnUnlimitedKindNeverRunsOut) {
    auto& t = tank("Tank");
    TankGun& g = gun(t);
    g.current()->count = -1;
    g.current()->reloadTime = 0;
    h.step();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(g.fire());
    // The -1 is a marker and must not be counted down by the 30 shots.
    EXPECT_EQ(g.roundsLeft(), -1);
}

TEST_F(TracksTest, ChangingAmmunitionLoadsTheNextKind) {
    auto& t = tank("Tank");
    auto& heavy = t.add<TankAmmunition>();
    heavy.shell = shellTemplate("HeavyShell", 0.2f);
    heavy.speed = 40;
    heavy.reloadTime = 3;
    heavy.count = 1;
    TankGun& g = gun(t);
    g.ammunition.clear();
    // The order is fixed here because currentAmmunition is an index into this list: the fixture's
    // kind is 0 and the heavy one 1.
    g.ammunition = {Ref<TankAmmunition>(t.get<TankAmmunition>()), Ref<TankAmmunition>(&heavy)};
    h.step();
    g.changeAmmunition();
    EXPECT_EQ(g.current(), &heavy);
    EXPECT_TRUE(g.isReloading()) << "the new round is loaded first";
    EXPECT_FALSE(g.fire());
    // 3.02 s, one step more than the 3 s reload.
    h.step(151);
    ASSERT_TRUE(g.fire());
    EXPECT_EQ(g.lastShell()->name(), "HeavyShell");
    EXPECT_NEAR(g.lastShell()->get<Body>()->velocity().length(), 40, 1e-3f);
    EXPECT_EQ(g.roundsLeft(), 0);
    g.changeAmmunition();
    EXPECT_EQ(g.currentAmmunition, 0) << "after the last kind comes the first";
    // An index outside the list is logged and leaves the selection as it was.
    g.selectAmmunition(5);
    EXPECT_TRUE(h.log().contains("TankGun on /Tank: there is no ammunition kind 5 (it has 2)"));
    EXPECT_EQ(g.currentAmmunition, 0);
}

TEST_F(TracksTest, KindsDefaultToThoseOnTheGunsObject) {
    auto& t = tank("Tank");
    // The fixture never fills this list; it already holds the tank's own kind before the first
    // step.
    EXPECT_EQ(gun(t).ammunition.size(), 1u);
    EXPECT_EQ(gun(t).current(), t.get<TankAmmunition>());
}

struct HookCase {
    const char* tag;
    bool reloading;
    bool empty;
    int expectedCalls;
};

void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.tag << (c.reloading ? ", reloading" : "") << (c.empty ? ", empty" : "");
}

class PlayerFiredTest : public TracksTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(PlayerFiredTest, RunsForThePlayerOnceTheChecksPassAndBeforeTheShellExists) {
    const HookCase& c = GetParam();
    auto& t = tank("Tank", {0, 0, 0}, 0, c.tag);
    TankGun& g = gun(t);
    int calls = 0;
    int shellsAtCall = -1;
    tracks::setPlayerFiredHook([&](TankGun& fired) {
        ++calls;
        EXPECT_EQ(&fired, &g);
        shellsAtCall = shellsInScene(h.scene());
    });
    g.current()->count = c.empty ? 0 : 5;
    h.step();
    if (c.reloading) {
        // The set-up shot uses up this extra round, so the shot under test is blocked by the
        // reload alone and not by an empty gun.
        g.current()->count += 1;
        ASSERT_TRUE(g.fire());
        // Forgets the call made by the set-up shot.
        calls = 0;
    }
    // Already 1 in the reloading case, where the set-up shell is in the scene.
    int before = shellsInScene(h.scene());
    bool fired = g.fire();
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(fired, !c.reloading && !c.empty);
    // With no call from the shot under test, shellsAtCall is still -1 or stems from the set-up
    // shot.
    if (calls > 0) {
        EXPECT_EQ(shellsAtCall, before) << "the shell is made after the hook";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFiredTest,
                         ::testing::Values(HookCase{"Player", false, false, 1},
                                           HookCase{"Enemy", false, false, 0},
                                           HookCase{"Player", true, false, 0},
                                           HookCase{"Player", false, true, 0}));

TEST_F(TracksTest, TheHookRunsForAGunOnAPartOfThePlayersVehicle) {
    auto& t = tank("Tank", {0, 0, 0}, 0, "Player");
    // The gun sits on the turret object, which has no tag of its own.
    TankGun& turretGun = t.findChild("Turret")->add<TankGun>();
    turretGun.mainGun = t.findChild("Turret");
    // Set by hand, as the kind sits on the tank and not on the turret, the gun's own object.
    turretGun.ammunition = {Ref<TankAmmunition>(t.get<TankAmmunition>())};
    int calls = 0;
    tracks::setPlayerFiredHook([&](TankGun&) { ++calls; });
    h.step();
    // The gun finds the tank above it, and the Player tag is looked up there.
    EXPECT_EQ(turretGun.vehicle(), &t);
    EXPECT_TRUE(turretGun.fire());
    EXPECT_EQ(calls, 1);
}

TEST_F(TracksTest, ASwitchedOffGunDoesNotFire) {
    auto& t = tank("Tank");
    h.step();
    gun(t).setEnabled(false);
    EXPECT_FALSE(gun(t).fire());
}

TEST_F(TracksTest, TheShellLeavesThroughTheFiringTanksOwnHull) {
    floor();
    auto& t = tank("Tank");
    // The turret is 0.8 above the hull's middle, so this puts the muzzle exactly in that middle.
    gun(t).muzzle->setLocalPosition({0, -0.8f, 0});  // inside the hull
    auto& target = h.make("Target");
    target.setPosition({0, 0.5f, 20});
    target.add<BoxCollider>().size = {4, 4, 1};
    h.step(5);
    ASSERT_TRUE(gun(t).fire());
    ObjectRef shell(gun(t).lastShell());
    h.step(10);
    ASSERT_TRUE(shell);
    // The target's near face is at 20 - 0.5 = 19.5, and the shell's radius of 0.1 holds its middle
    // back to 19.4.
    EXPECT_NEAR(shell->position().z, 19.5f - 0.1f, 0.1f)
        << "it stopped at the target, not in its own tank";
}

TEST_F(TracksTest, AShellTemplateWithoutABodyIsReportedAndNotFired) {
    auto& t = tank("Tank");
    auto bare = std::make_shared<SceneObject>("Bare");
    gun(t).current()->shell = TemplateRef("bare.json", bare);
    h.step();
    EXPECT_FALSE(gun(t).fire());
    EXPECT_TRUE(
        h.log().contains("TankAmmunition on /Tank: the shell must be a template with a Body"));
    // The template is checked before a round is taken, so the count is still the full 20.
    EXPECT_EQ(gun(t).roundsLeft(), 20);
}

TEST_F(TracksTest, AGunWithoutItsMainGunNamesTheMissingField) {
    auto& t = tank("Tank");
    gun(t).mainGun.reset();
    h.step();
    try {
        gun(t).fire();
        // Reached only if fire() returns instead of throwing.
        FAIL() << "a required reference is missing";
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("mainGun"), std::string::npos) << e.what();
    }
}

TEST_F(TracksTest, ACopiedTankFiresItsOwnAmmunitionFromItsOwnMuzzle) {
    auto& original = tank("Tank001");
    original.setActive(false);  // kept as a template in the scene
    auto& copy = h.scene().copy(original, {30, 0.5f, 0}, Quat());
    copy.setActive(true);
    TankGun& g = gun(copy);
    ASSERT_EQ(g.ammunition.size(), 1u);
    // References inside the copied tank must lead to the copy's own parts; one left on the
    // original would spend its rounds and fire from its muzzle.
    EXPECT_EQ(g.current(), copy.get<TankAmmunition>());
    EXPECT_EQ(g.muzzle.get(), copy.findChild("Turret/Muzzle"));
    h.step();
    ASSERT_TRUE(g.fire());
    EXPECT_EQ(g.roundsLeft(), 19);
    EXPECT_EQ(gun(original).roundsLeft(), 20);
    EXPECT_NEAR(g.lastShell()->position().x, 30, 1e-4f);
    EXPECT_EQ(drive(copy).body(), copy.get<Body>());
}

}  // namespace
}  // namespace iron
