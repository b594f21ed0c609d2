// LeftJoystickPlayerController: walking and its input shaping, holding still, the idle
// reminder, facing, the fire cycle with its reload, fill and delayed shot, coins, bad scenes.
#include "vehicle/left_joystick_player_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle.h"
#include "battle/game_manager.h"
#include "combat/apply_damage.h"
#include "combat/combat.h"
#include "platform/physics/physics.h"
#include "platform/ui/text.h"
#include "vehicle/bullet_launch.h"
#include "vehicle_fixture.h"

namespace iron::test {
namespace {

// One physics tick per frame.
constexpr float kTick = 0.02f;

// One frame is 0.02 s here, so 50 steps are a second and the 2 s reload is 100. The robot is built
// switched on, and its reload and idle counts start from zero with each test.
class WalkerTest : public testing::Test {
  protected:
    WalkerTest() : h(kTick) {
        resetForVehicleTest();
        w = buildWalker(h.scene());
        c = w.controller;
        out.start(Mixer::shared(), nullptr);
        out.followFrames(h.engine());
    }

    size_t heard(const std::string& clip) const { return out.playedClip(clip).size(); }
    // Fired copies are roots of the scene, while the template is not in it. Objects marked as
    // removed are left out, since they can still be listed. Ask again after a step instead of
    // keeping the pointers, as a shell may be gone by then.
    std::vector<SceneObject*> shells() {
        std::vector<SceneObject*> found;
        for (auto& r : h.scene().roots())
            if (r->name() == "Shell" && !r->isRemoved()) found.push_back(r.get());
        return found;
    }
    // The "Fire" lines of accepted presses.
    long shotsLogged() {
        // An accepted press also logs "called", so the match is on the exact text. The count
        // covers the whole test, which is why the expected numbers below are running totals.
        auto plain = h.log().texts(LogLevel::Plain);
        return std::count(plain.begin(), plain.end(), "Fire");
    }
    // Takes the reload's 2 s and one tick more.
    void reload() { h.step(101); }

    Harness h;
    Walker w;
    LeftJoystickPlayerController* c = nullptr;
    NullAudioOutput out;
};

struct ShapeCase {
    const char* name;
    Vec2 stick;
    Vec3 local;  // the shaped step in the robot's own axes
    float pitch;
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would not fit,
// because it brings a second testing::Test base.
class WalkerShapingTest : public WalkerTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(WalkerShapingTest, ShapesTheStickAndWalksRelativeToTheRobot) {
    const ShapeCase& k = GetParam();
    w.robot->setRotation(Quat::euler(0, 90, 0));  // forward is world +X
    w.stick->setDeflection(k.stick);
    h.step(1);
    // Turns the local step by the robot's heading. For FullSideways the local (0.5, 0, 0) becomes
    // (0, 0, -0.5), and with the default moveSpeed of 6 the expected input is -3 on z.
    const Vec3 world = Quat::euler(0, 90, 0) * k.local;
    EXPECT_NEAR(c->leftJoystickInput.x, world.x * 6, 1e-3f);
    EXPECT_NEAR(c->leftJoystickInput.y, 0, 1e-4f);
    EXPECT_NEAR(c->leftJoystickInput.z, world.z * 6, 1e-3f);
    EXPECT_NEAR(w.anim->getFloat("SpeedMultiplier"), k.local.z, 1e-3f);
    EXPECT_FALSE(w.anim->getBool("IsIdle"));
    EXPECT_NEAR(w.walkLoop->pitch, k.pitch, 1e-3f);
}

// The sideways part is halved, then each axis is scaled by the size of its share in the normalised
// result. Diagonal: (0.354, 0.707) has length 0.791 and direction (0.447, 0.894), which gives
// (0.158, 0.632). The pitches are three times the forward part held between 1 and 2.5: 0.632 gives
// 1.897, a full 1 would give 3 and is cut to 2.5, and 0.2 is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Stick, WalkerShapingTest,
    testing::Values(ShapeCase{"FullForward", {0, 1}, {0, 0, 1}, 2.5f},
                    ShapeCase{"FullSideways", {1, 0}, {0.5f, 0, 0}, 1.0f},
                    ShapeCase{
                        "Diagonal", {0.70710678f, 0.70710678f}, {0.15811f, 0, 0.63246f}, 1.89737f},
                    ShapeCase{"Backwards", {0, -1}, {0, 0, -1}, 1.0f},
                    ShapeCase{"SlightlyForward", {0, 0.2f}, {0, 0, 0.2f}, 1.0f}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

// The speed counts twice, once in leftJoystickInput and once in the movement: 6 * 6 = 36 units in
// a second, and 3 * 3 = 9 after the change. Halving moveSpeed therefore quarters the distance.
TEST_F(WalkerTest, FullForwardWalksMoveSpeedSquaredUnitsASecond) {
    w.stick->setDeflection({0, 1});
    h.step(50);  // one second of physics ticks
    EXPECT_NEAR(w.robot->position().z, 36, 0.01f);
    c->moveSpeed = 3;
    const float z = w.robot->position().z;
    h.step(50);
    EXPECT_NEAR(w.robot->position().z - z, 9, 0.01f);
}

TEST_F(WalkerTest, AReleasedStickHoldsTheRobotStillAndSilencesTheWalk) {
    w.stick->setDeflection({0, 1});
    h.step(10);
    w.stick->release();
    // Two ticks let the last movement run out before the position is taken, because the comparison
    // after it is exact.
    h.step(2);
    const Vec3 stood = w.robot->position();
    h.step(20);
    EXPECT_EQ(w.robot->position(), stood);
    EXPECT_TRUE(w.anim->getBool("IsIdle"));
    EXPECT_FLOAT_EQ(w.walkLoop->pitch, 0);
    EXPECT_EQ(c->leftJoystickInput, Vec3::zero());
}

TEST_F(WalkerTest, TheIdleReminderPlaysOnceAfterSevenSecondsUntilSomethingResetsIt) {
    // Seven seconds are 350 ticks. The checks stand at 345 and 355, which leaves room for rounding
    // in the summed ticks and for the sound to reach the record.
    h.step(345);
    EXPECT_EQ(heard("awaiting"), 0u);
    h.step(10);
    EXPECT_EQ(heard("awaiting"), 1u);
    EXPECT_TRUE(c->isPlayed);
    h.step(1000);
    EXPECT_EQ(heard("awaiting"), 1u) << "once per idle spell";

    // A step of walking resets it; seven idle seconds later it plays again.
    w.stick->setDeflection({0, 1});
    h.step(1);
    w.stick->release();
    EXPECT_FALSE(c->isPlayed);
    h.step(360);
    EXPECT_EQ(heard("awaiting"), 2u);

    // A positive "Horizontal" resets it, a negative one does not.
    setTouchAxis("Horizontal", -1);
    h.step(360);
    EXPECT_EQ(heard("awaiting"), 2u);
    setTouchAxis("Horizontal", 1);
    h.step(1);
    EXPECT_FALSE(c->isPlayed);
    EXPECT_FLOAT_EQ(c->waitInstructionWait, kTick) << "reset, then this idle tick counted";
    // The axis goes back to rest first, so that the idle count can run up to seven seconds again.
    setTouchAxis("Horizontal", 0);
    h.step(360);
    EXPECT_EQ(heard("awaiting"), 3u);

    // So does a shot.
    c->FireBtn(1);
    // Sixteen ticks take in the shot itself, which leaves 15 ticks after the press.
    h.step(16);
    EXPECT_FALSE(c->isPlayed);
}

TEST_F(WalkerTest, FireIsRefusedDuringTheTwoSecondReloadAndForValueZero) {
    h.step(99);
    c->FireBtn(1);
    EXPECT_EQ(shotsLogged(), 0);
    // The press at 99 ticks (1.98 s) was refused and did not restart the reload, so a single tick
    // more makes the gun ready. The 0 that follows does not use up the reload either, as the next
    // press is accepted at once.
    h.step(1);  // 2 s of physics time
    c->FireBtn(0);
    EXPECT_EQ(shotsLogged(), 0);
    c->FireBtn(1);
    EXPECT_EQ(shotsLogged(), 1);
    EXPECT_FLOAT_EQ(c->loadingTime, 0);
    h.step(99);
    c->FireBtn(5);
    EXPECT_EQ(shotsLogged(), 1) << "a press within 2 s of the last one is ignored";
    h.step(1);
    c->FireBtn(-1);
    EXPECT_EQ(shotsLogged(), 2) << "any value but 0 fires";
    h.step(200);
    c->FireBtn(0);
    EXPECT_EQ(shotsLogged(), 2);
}

TEST_F(WalkerTest, AnAcceptedPressAnimatesRefillsAndFiresThreeTenthsOfASecondLater) {
    // The muzzle points away from the robot's own heading, so the shell's rotation and velocity
    // must come from the muzzle.
    w.muzzle->setLocalRotation(Quat::euler(-10, 20, 0));
    w.robot->setPosition(Vec3(4, 0, -3));
    reload();
    c->FireBtn(1);
    EXPECT_EQ(h.log().texts(LogLevel::Plain), (std::vector<std::string>{"Fire", "called"}));
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), 0);
    EXPECT_TRUE(w.anim->getBool("IsFire"));
    h.step(1);
    EXPECT_EQ(heard("fire"), 1u);

    h.step(13);  // 0.28 s
    EXPECT_TRUE(shells().empty());
    EXPECT_TRUE(w.anim->getBool("IsFire"));
    h.step(1);  // 0.3 s
    ASSERT_EQ(shells().size(), 1u);
    SceneObject& shell = *shells()[0];
    EXPECT_FALSE(w.anim->getBool("IsFire"));
    EXPECT_EQ(shell.position(), w.muzzle->position());
    EXPECT_EQ(shell.rotation(), w.muzzle->rotation());
    const Vec3 v = shell.get<Body>()->velocity();
    EXPECT_NEAR((v - w.muzzle->forward() * 500).length(), 0, 1e-2f);

    // The fill comes back over the reload's 2 s.
    EXPECT_NEAR(w.fill->fillAmount(), 15 * kTick / 2, 1e-4f);
    h.step(84);
    EXPECT_NEAR(w.fill->fillAmount(), 0.99f, 1e-4f);
    h.step(2);
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), 1);
}

TEST_F(WalkerTest, ARobotSwitchedOffMidReloadFillsOnFromWhereItStood) {
    reload();
    c->FireBtn(1);
    // Half a second of the 2 s reload gives a fill of 0.25. The shot has already left at tick 15,
    // so nothing is pending when the robot goes off. The 3 s spent off add nothing: 25 + 74 = 99
    // ticks are still short of full, and 2 more complete it.
    h.step(25);
    EXPECT_NEAR(w.fill->fillAmount(), 0.25f, 1e-4f);
    w.robot->setActive(false);  // back to the tank for a while
    h.step(150);
    EXPECT_NEAR(w.fill->fillAmount(), 0.25f, 1e-4f);
    EXPECT_NEAR(c->loadingTime, 0.5f, 1e-4f) << "the reload stands still too";
    w.robot->setActive(true);
    h.step(74);
    EXPECT_LT(w.fill->fillAmount(), 1);
    EXPECT_GT(w.fill->fillAmount(), 0.98f);
    h.step(2);
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), 1);
    c->FireBtn(1);
    EXPECT_EQ(shotsLogged(), 2) << "full button, ready gun";
}

// The lifetime the shell's template gives its ApplyDamage (0: none), and the one a copy lives.
struct ShellLife {
    float templateLifetime;
    float lives;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const ShellLife& l, std::ostream* os) {
    *os << "template " << l.templateLifetime << " s, lives " << l.lives << " s";
}

class WalkerShellTest : public WalkerTest, public testing::WithParamInterface<ShellLife> {};

TEST_P(WalkerShellTest, ShellsLiveTheirTemplatesLifetimeAndSmokeIsCleanedUp) {
    // The shared reset does not register the combat module, which this test needs for ApplyDamage.
    registerCombatComponents();
    ApplyDamage& damage = w.shell->add<ApplyDamage>();
    damage.lifetime = GetParam().templateLifetime;
    // The template's flag is off, so the true found on the copy further down must have been set
    // when the shot was fired.
    EXPECT_FALSE(damage.removeOnContact);
    auto smoke = std::make_shared<SceneObject>("Smoke");
    c->groundSmoke = TemplateRef("smoke", smoke);
    c->fireSmoke = TemplateRef("smoke", smoke);
    reload();
    c->FireBtn(1);
    h.step(15);  // the shot leaves 0.3 s after the press
    ASSERT_EQ(shells().size(), 1u);
    auto* copied = shells()[0]->get<ApplyDamage>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->removeOnContact) << "gone after its first contact";
    EXPECT_FLOAT_EQ(copied->lifetime, GetParam().lives);
    EXPECT_NE(h.scene().find("Smoke"), nullptr);
    // The checks stand two ticks either side of the end, which absorbs rounding in the division.
    // For 4 s that is 200 ticks: alive at 198, gone at 202.
    const int lifeTicks = int(GetParam().lives / kTick);
    h.step(lifeTicks - 2);
    EXPECT_EQ(shells().size(), 1u) << "a shell keeps its whole lifetime";
    h.step(4);
    EXPECT_TRUE(shells().empty()) << "a shell that hits nothing does not stay";
    // Smoke has its own lifetime. When the shell lives shorter than that, smoke may rightly still
    // be in the scene, so its absence is checked only for the longer lives.
    if (GetParam().lives >= kEffectLifetime) {
        EXPECT_EQ(h.scene().find("Smoke"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(TemplateLifetimes, WalkerShellTest,
                         testing::Values(ShellLife{0, kBulletLifetime}, ShellLife{4, 4},
                                         ShellLife{8, 8}),
                         [](const auto& i) {
                             // Test names must be unique, and the cast drops fractions: 4 and 4.5
                             // would both become "template4".
                             return "template" + std::to_string(int(i.param.templateLifetime));
                         });

TEST_F(WalkerTest, APauseHoldsTheReloadTheFillTheShotAndTheFacingDelay) {
    reload();
    c->FireBtn(1);
    h.step(5);
    const float fill = w.fill->fillAmount();
    const float waited = c->wait;
    h.time().setTimeScale(0);
    // A hundred frames are 2 s, which at normal speed would cover the rest of both the reload and
    // the shot's delay. The press after them is still refused, and 5 + 10 running ticks then bring
    // the shot at 0.3 s.
    h.step(100);
    c->FireBtn(1);
    EXPECT_EQ(shotsLogged(), 1);
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), fill);
    EXPECT_TRUE(shells().empty());
    EXPECT_FLOAT_EQ(c->loadingTime, 5 * kTick);
    EXPECT_FLOAT_EQ(c->wait, waited);
    h.time().setTimeScale(1);
    h.step(10);
    EXPECT_EQ(shells().size(), 1u);
}

TEST_F(WalkerTest, TheRobotTurnsToTheCameraHeadingHalfASecondAfterItIsOut) {
    SceneObject& camera = h.make("RobotCamera");
    camera.setRotation(Quat::euler(0, 123, 0));
    camera.add<MouseOrbitImproved>();  // no orbit point in this scene: it only lends its yaw
    // The checks stand at 0.4 s and 0.6 s, either side of the half-second delay.
    h.step(20);
    EXPECT_EQ(w.robot->rotation(), Quat::identity());
    h.step(10);
    EXPECT_EQ(w.robot->rotation(), Quat::euler(0, 123, 0));

    // The delay comes once per robot: switched off and on again, it follows at once.
    w.robot->setActive(false);
    camera.get<MouseOrbitImproved>()->x = 200;
    w.robot->setActive(true);
    h.step(2);
    EXPECT_EQ(w.robot->rotation(), Quat::euler(0, 200, 0));
}

TEST_F(WalkerTest, CoinsAreTakenIntoTheBattleCount) {
    registerBattleComponents();  // the battle counts the robot's coins through its hook
    SceneObject& managers = h.make("Managers");
    // The managers stay switched off, so the test fills the fields and sets GameManager::instance
    // itself.
    managers.setActive(false);
    SceneObject& popUp = h.make("PopUp", &managers);
    auto& gm = h.make("GameManager", &managers).add<GameManager>();
    gm.EnemyDamage = &h.make("Label", &popUp).add<Text>();
    gm.OtherCanvas = popUp;
    GameManager::instance = &gm;

    SceneObject& coin = h.make("Coin");
    coin.setTag("Coin");
    SceneObject& rock = h.make("Rock");
    TriggerEntry touch;
    touch.otherObject = &rock;
    // The rock has no "Coin" tag, so it must stay in place and leave the count alone.
    c->onTriggerEntry(touch);
    EXPECT_TRUE(rock.activeSelf());
    EXPECT_EQ(gm.CoinsCollected, 0);
    touch.otherObject = &coin;
    c->onTriggerEntry(touch);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(gm.CoinsCollected, 1);
    EXPECT_EQ(gm.EnemyDamage->text, "+100");
}

TEST_F(WalkerTest, AFirstFrameReportsTheMissingPiecesInOrderAndTheRobotStandsSafely) {
    SceneObject& bare = h.make("BareRobot");
    bare.setActive(false);
    bare.add<AnimationController>();
    bare.add<AudioSource>();
    bare.add<AudioSource>();
    auto& lone = bare.add<LeftJoystickPlayerController>();
    lone.animator = bare.get<AnimationController>();
    bare.setActive(true);
    // Thirty ticks are 0.6 s, past the half-second facing delay, so the turn also comes due
    // without a target. The exact list shows that the three messages are not repeated from frame
    // to frame.
    h.step(30);
    EXPECT_EQ(h.log().texts(LogLevel::Error),
              (std::vector<std::string>{"A RigidBody component is required on this game object.",
                                        "The left joystick is not attached.",
                                        "The target rotation game object is not attached."}));
    EXPECT_NEAR(lone.loadingTime, 30 * kTick, 1e-4f) << "the reload still runs";
}

}  // namespace
}  // namespace iron::test
