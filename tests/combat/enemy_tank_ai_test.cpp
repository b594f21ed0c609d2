// EnemyTankAI: the inputs it writes in each zone, the steering rule, the gun swing and the fire
// rules.
#include "combat/enemy_tank_ai.h"

#include <cmath>

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "combat/damage_controller.h"
#include "combat_fixture.h"
#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"
#include "vehicle/transformer.h"

namespace iron::test {
namespace {

// One frame of these tests. The tank's throttle and brake change by this much a frame, so 30
// frames move them by 0.5.
constexpr float kDt = 1.0f / 60.0f;

// An enemy tank at the origin facing +Z: maxCoverRange 100, StopRange 30, FireDelay 2.
class EnemyTankTest : public CombatTest {
  protected:
    // Builds a complete tank with a player 60 units ahead, which lies between StopRange and
    // maxCoverRange. Gravity is off for hull and shell, as no ground is made here.
    EnemyTankTest() {
        makePlayer({0, 0, 60}, {0, 0, 60});
        SceneObject& o = h.make("EnemyTank");
        o.setTag("Enemy");
        o.add<Body>().useGravity = false;
        drive = &o.add<TrackDrive>();
        turret = &h.make("Turret", &o);
        ammo = &o.add<TankAmmunition>();
        TemplateRef shell = makeTemplate("Shell");
        const_cast<SceneObject&>(*shell.get()).add<Body>().useGravity = false;
        ammo->shell = shell;
        // A large supply that cannot run out in a test; shots() subtracts what is left from this
        // same 1000, so the two must change together.
        ammo->count = 1000;
        // Shorter than FireDelay, so by default the reload never costs a shot.
        ammo->reloadTime = 0.5f;
        gun = &o.add<TankGun>();
        gun->mainGun = ObjectRef(turret);
        ai = &o.add<EnemyTankAI>();
        ai->maxCoverRange = 100;
        ai->StopRange = 30;
        ai->FireDelay = 2;
        self = &o;
    }

    /// The player at `distance` from the tank, `degrees` off its heading (positive: to the right).
    void playerAt(float distance, float degrees) {
        // Heading 0 is +Z, so the sine goes to x and the cosine to z: 20 units at 90 degrees gives
        // (20, 0, 0).
        float r = degrees * math::kDegToRad;
        tank->setPosition({distance * std::sin(r), 0, distance * std::cos(r)});
    }
    int shots() const { return 1000 - ammo->count; }

    SceneObject* self = nullptr;
    SceneObject* turret = nullptr;
    TrackDrive* drive = nullptr;
    TankGun* gun = nullptr;
    TankAmmunition* ammo = nullptr;
    EnemyTankAI* ai = nullptr;
};

// From 10 to 90 degrees the result is the sine of the angle. It jumps from 0 to 0.1736 at exactly
// 10, and stays at 1 past 90, where the sine would fall again: 120 degrees gives 1, not 0.866.
TEST(EnemyTankSteering, NeverNegativeZeroWithinTenDegreesFullBeyondNinety) {
    EXPECT_EQ(EnemyTankAI::steeringFor(0), 0);
    EXPECT_EQ(EnemyTankAI::steeringFor(9.9f), 0);
    EXPECT_NEAR(EnemyTankAI::steeringFor(10), 0.1736f, 1e-4f);
    EXPECT_NEAR(EnemyTankAI::steeringFor(23.58f), 0.4f, 1e-3f);
    EXPECT_NEAR(EnemyTankAI::steeringFor(45), 0.7071f, 1e-4f);
    EXPECT_EQ(EnemyTankAI::steeringFor(90), 1);
    EXPECT_EQ(EnemyTankAI::steeringFor(120), 1);
    EXPECT_EQ(EnemyTankAI::steeringFor(180), 1);
}

struct SteerCase {
    const char* what;
    float degrees;
    float steering;
};

class EnemyTankSteerTest : public EnemyTankTest, public testing::WithParamInterface<SteerCase> {};

TEST_P(EnemyTankSteerTest, ApproachingItSteersByTheAngleToThePlayer) {
    // At 60 units the player is beyond StopRange and within maxCoverRange, the zone in which the
    // tank drives and steers.
    playerAt(60, GetParam().degrees);
    h.step(1);
    EXPECT_NEAR(drive->steering, GetParam().steering, 1e-4f);
    EXPECT_EQ(drive->brake, 0);
}

// The last argument turns each case's text into the test name. gtest allows no spaces or points
// there, so the angles are spelled out in words.
INSTANTIATE_TEST_SUITE_P(
    Angles, EnemyTankSteerTest,
    testing::Values(SteerCase{"Ahead", 0, 0}, SteerCase{"NineAndANineTenths", 9.9f, 0},
                    SteerCase{"Ten", 10, 0.17365f}, SteerCase{"HundredTwenty", 120, 1},
                    // The same side whichever side the player is on.
                    SteerCase{"LeftFortyFive", -45, 0.70711f}, SteerCase{"Behind", 180, 1}),
    [](const testing::TestParamInfo<SteerCase>& p) { return std::string(p.param.what); });

TEST_F(EnemyTankTest, ApproachingStraightItSpeedsUpAndHoldsTheGunAlongTheHull) {
    // Hull and player are both at 5 degrees, so the angle between them is 0 and the tank drives at
    // full acceleration without steering.
    self->setEulerAngles({0, 5, 0});
    playerAt(60, 5);
    // Starts the gun well off the hull, so that the exact match below can only come from the tank
    // turning it.
    turret->setEulerAngles({0, 70, 0});
    h.step(30);
    EXPECT_NEAR(ai->fwdInput, 30 * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(drive->throttle, ai->fwdInput);
    EXPECT_TRUE(turret->rotation() == self->rotation());
    h.step(90);  // it rises to just above 1
    EXPECT_GT(ai->fwdInput, 1);
    // After 120 frames an unlimited input would be 2. It stops on the first frame past 1, so the
    // overshoot is at most one frame's gain; the extra 1e-5 covers rounding.
    EXPECT_LE(ai->fwdInput, 1 + kDt + 1e-5f);
}

// From 1 the input loses kDt a frame: 0.5 after 30 frames. It stops on the first frame below 0.2,
// where without a floor 90 frames would have taken it to -0.5.
TEST_F(EnemyTankTest, TurningHardItSlowsDownToAboutAFifth) {
    ai->fwdInput = 1;
    playerAt(60, 120);
    h.step(30);
    EXPECT_NEAR(ai->fwdInput, 0.5f, 1e-4f);
    h.step(60);
    EXPECT_LT(ai->fwdInput, 0.2f);
    EXPECT_GT(ai->fwdInput, 0.2f - kDt - 1e-5f);
    EXPECT_FLOAT_EQ(drive->throttle, ai->fwdInput);
}

// Covers the band between 15 units and StopRange. The throttle is cut at once while the brake
// builds up by kDt a frame until it has just passed 1.
TEST_F(EnemyTankTest, HoldingBeyondFifteenItBrakesAndSwingsTheGunOntoThePlayer) {
    playerAt(20, 60);
    Quat before = turret->rotation();
    h.step(1);
    EXPECT_EQ(drive->throttle, 0);
    EXPECT_NEAR(drive->brake, kDt, 1e-5f);
    EXPECT_EQ(drive->steering, 0);
    Quat target = Quat::lookRotation(tank->position() - self->position(), Vec3::up());
    // Each frame closes kDt * 3 = 0.05 of the remaining angle, so the first one turns the gun 3 of
    // the 60 degrees. The swing slows as it nears the player, hence the long run before the final
    // check.
    EXPECT_LT(angleBetween(turret->rotation(), slerp(before, target, kDt * 3)), 1e-3f);
    h.step(89);
    EXPECT_GT(drive->brake, 1);
    EXPECT_LE(drive->brake, 1 + kDt + 1e-5f);
    h.step(300);
    EXPECT_LT(angleBetween(turret->rotation(), target), 0.5f);
}

TEST_F(EnemyTankTest, InsideFifteenTheThrottleFallsAndBrakeAndSteeringKeepTheirLastValues) {
    // This frame leaves a steering of 0.7071 and a brake of 0 behind, the values that must survive
    // the move to 14 units.
    playerAt(40, 45);  // approaching: steering sin 45°
    h.step(1);
    float steer = drive->steering;
    ASSERT_GT(steer, 0.5f);
    // Set by hand so that 30 frames at kDt each bring it to 0. It then passes just below 0 and is
    // not set back, unlike out of range.
    ai->fwdInput = 0.5f;
    playerAt(14, 45);
    h.step(30);
    EXPECT_NEAR(ai->fwdInput, 0, 1e-4f);
    EXPECT_FLOAT_EQ(drive->throttle, ai->fwdInput);
    EXPECT_EQ(drive->steering, steer);
    EXPECT_EQ(drive->brake, 0);
    h.step(30);  // to just below 0, where it stays
    EXPECT_LT(ai->fwdInput, 0);
    EXPECT_GT(ai->fwdInput, -kDt - 1e-5f);
}

TEST_F(EnemyTankTest, OutOfRangeThrottleAndBrakeDecayTogetherAndTheGunStays) {
    ai->fwdInput = 0.5f;
    playerAt(150, 30);
    // 40 degrees matches neither the hull at 0 nor the player at 30, so a gun turned towards
    // either would show.
    turret->setEulerAngles({0, 40, 0});
    Quat gunBefore = turret->rotation();
    h.step(15);
    // 0.5 less 15 frames of kDt is 0.25. The brake is given the same number as the throttle.
    EXPECT_NEAR(ai->fwdInput, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(drive->throttle, ai->fwdInput);
    EXPECT_FLOAT_EQ(drive->brake, ai->fwdInput);
    EXPECT_EQ(drive->steering, 0);
    h.step(60);
    EXPECT_EQ(ai->fwdInput, 0);  // once below 0 it is set to 0
    EXPECT_EQ(drive->throttle, 0);
    EXPECT_TRUE(turret->rotation() == gunBefore);
    EXPECT_EQ(ai->fireDelayTemp, 0);  // the shot timer does not run out of range
    EXPECT_EQ(shots(), 0);
}

// With a shot every 2 s, a 7 s run has room for three, at about 2, 4 and 6 s.
struct FireCase {
    const char* what;
    float distance;
    float degrees;
    int shots;  // in 7 s with FireDelay 2
};

class EnemyTankFireTest : public EnemyTankTest, public testing::WithParamInterface<FireCase> {};

TEST_P(EnemyTankFireTest, ItFiresEveryFireDelayWhenCloseOrStraightAhead) {
    playerAt(GetParam().distance, GetParam().degrees);
    h.step(420);
    EXPECT_EQ(shots(), GetParam().shots);
}

// Half of maxCoverRange is 50, so at 40 and 20 units the heading does not matter, while at 60 the
// player must be nearly ahead. At exactly 100 the player already counts as out of range.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnemyTankFireTest,
    testing::Values(FireCase{"AheadAtSixty", 60, 5, 3}, FireCase{"BehindAtSixty", 60, 180, 0},
                    // Closer than half the range: whatever the heading.
                    FireCase{"BehindAtForty", 40, 180, 3}, FireCase{"HoldingAtTwenty", 20, 90, 3},
                    FireCase{"OutOfRange", 100, 0, 0}),
    [](const testing::TestParamInfo<FireCase>& p) { return std::string(p.param.what); });

// With a 3 s reload the attempts at 2, 6 and 10 s succeed and those at 4 and 8 s find the gun
// still loading. A lost attempt is not made up later; the tank waits a full FireDelay again.
TEST_F(EnemyTankTest, ShotsAttemptedWhileTheGunReloadsAreLost) {
    ammo->reloadTime = 3;
    playerAt(40, 0);
    h.step(630);  // 10.5 s: attempts at 2, 4, 6, 8, 10
    EXPECT_EQ(shots(), 3);
    EXPECT_LT(ai->fireDelayTemp, 1);  // every attempt reset the timer
}

// Index 0 is the vehicle form and 1 the robot form. They stand at 20 and 150 units, so the
// measured distance tells which one is followed, and the switch takes effect on the next frame.
TEST_F(EnemyTankTest, ItFollowsTheFormThePlayerIsIn) {
    robot->setPosition({0, 0, 150});
    playerAt(20, 0);
    h.step(1);
    EXPECT_NEAR(ai->distance, 20, 1e-3f);
    Transformer::PlayerIndex = 1;
    h.step(1);
    EXPECT_NEAR(ai->distance, 150, 1e-3f);
}

TEST_F(EnemyTankTest, AStoredVehiclePastTheTransformersArraysFallsBackToVehicleZero) {
    // An index too large for the arrays must be reported under its preference key while the tank
    // goes on tracking the first vehicle.
    setPref("Equiped", 4);
    playerAt(20, 0);
    h.step(1);
    EXPECT_NEAR(ai->distance, 20, 1e-3f);
    EXPECT_TRUE(h.log().contains("Equiped"));
}

TEST_F(EnemyTankTest, WithoutATransformerItSaysSoAndStandsStill) {
    // Taken away before the first step, so the AI has no player to measure from when it starts.
    h.scene().remove(*h.scene().find("Transformer"));
    playerAt(20, 0);
    h.step(60);
    EXPECT_TRUE(h.log().contains("no Transformer"));
    EXPECT_EQ(ai->fwdInput, 0);
    EXPECT_EQ(shots(), 0);
}

TEST_F(EnemyTankTest, DestroyedThroughItsDamageControllerItGivesNoMoreInputs) {
    makeManager();
    auto& dc = self->add<DamageController>();
    dc.ExplosionEffect = explosion;
    playerAt(60, 0);
    h.step(10);
    dc.ApplyDamage(500);
    float throttle = drive->throttle;
    // 200 frames are about 3.3 s, longer than FireDelay, with the player straight ahead. A tank
    // that was still thinking would have fired and changed its throttle by now.
    h.step(200);
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(drive->enabled());
    EXPECT_EQ(drive->throttle, throttle);
    EXPECT_EQ(shots(), 0);
}

// Two hits of 60 take 100 hit points to 40 and then -20, which switches off gun and tracks. The
// third changes nothing, so the total stays at -20. This route adds an explosion under the tank
// but, as tested, no pop-up and no kill.
TEST_F(EnemyTankTest, ItsOwnDamageOperationStopsTheTankWithoutPopUpOrKill) {
    makeManager();
    ai->ExplosionEffect = explosion;
    h.step(1);
    ai->ApplyDamage(60);
    EXPECT_TRUE(gun->enabled());
    ai->ApplyDamage(60);
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(drive->enabled());
    EXPECT_NE(self->findChild("Explosion"), nullptr);
    ai->ApplyDamage(60);
    EXPECT_FLOAT_EQ(ai->HitPoints, -20);
    EXPECT_TRUE(popUps().empty());
    EXPECT_EQ(manager->Kills, 0);
}

}  // namespace
}  // namespace iron::test
