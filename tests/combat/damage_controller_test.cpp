// DamageController: enemy hits and the destruction sequence, the wreck timeline, the player's
// shared health.
#include "combat/damage_controller.h"

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "battle/player_health_controller.h"
#include "combat/dead_replacement_effect_handler.h"
#include "combat/enemy_tank_ai.h"
#include "combat_fixture.h"
#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/slider.h"
#include "vehicle/left_joystick_player_controller.h"

namespace iron::test {
namespace {

// Follows a DamageController from a hit to the end of its tank. Enemies have their own HitPoints,
// and a lethal hit starts a chain on scaled time: explosion, reward and kill at once, the wreck
// after five seconds, its removal six seconds later. The player's two forms draw on one static
// health and leave no wreck. Damage goes in by calling ApplyDamage directly, with no projectile;
// the manager must exist first, as it receives the pop-ups and kills and holds the wreck template.
class DamageControllerTest : public CombatTest {
  protected:
    DamageControllerTest() {
        makeManager();
        reward = makeTemplate("Reward");
        wreck.get();
    }

    // HitPoints is set before the frame at the end, in which the controller starts and takes it as
    // TotalHitPoints. The tank is turned by 30 degrees so that a reward left unturned would be
    // noticed.
    DamageController& makeEnemy(float hitPoints, Vec3 at = {5, 0, 5}) {
        enemy = &h.make("EnemyTank");
        enemy->setTag("Enemy");
        enemy->setPosition(at);
        enemy->setEulerAngles({0, 30, 0});
        enemy->add<AudioSource>();
        auto& dc = enemy->add<DamageController>();
        dc.HitPoints = hitPoints;
        dc.ExplosionEffect = explosion;
        dc.KillReward = reward;
        dc.DamageClip = clipNamed("clang");
        h.step();
        return dc;
    }

    SceneObject* enemy = nullptr;
    TemplateRef reward;
};

// 100 - 25.9 leaves 74.1 in both health and bar, while the label drops the fraction: rounding
// would show "-26". The bar is attached after the controller's first frame, so the hit has to look
// it up at that moment.
TEST_F(DamageControllerTest, AHitLowersHealthBarAndShowsTheTruncatedDamage) {
    auto& dc = makeEnemy(100);
    auto& bar = h.make("Bar").add<Slider>();
    bar.setMaxValue(100);
    bar.setValue(100);
    dc.HealthSilder = &bar;
    EXPECT_FLOAT_EQ(dc.TotalHitPoints, 100);
    dc.ApplyDamage(25.9f);
    h.step();
    EXPECT_FLOAT_EQ(dc.HitPoints, 74.1f);
    EXPECT_FLOAT_EQ(bar.value(), 74.1f);
    EXPECT_EQ(popUps(), std::vector<std::string>{"-25"});
    EXPECT_EQ(timesHeard("clang"), 1u);
    EXPECT_EQ(manager->Kills, 0);
}

TEST_F(DamageControllerTest, WithSoundOffNoDamageClipPlays) {
    setPref("Sound", 0);
    auto& dc = makeEnemy(100);
    dc.ApplyDamage(10);
    // The lethal hit is included because destruction plays the clip as well, and the setting has
    // to silence both.
    dc.ApplyDamage(200);
    h.step();
    EXPECT_EQ(timesHeard("clang"), 0u);
}

TEST_F(DamageControllerTest, TheLethalHitDestroysOnceInOrder) {
    auto& dc = makeEnemy(10);
    auto& ai = enemy->add<EnemyTankAI>();
    dc.ApplyDamage(50);
    h.step();
    // 10 - 50 is kept as it is, not held at zero.
    EXPECT_FLOAT_EQ(dc.HitPoints, -40);
    // "Destroyed", not the damage of the final hit; the kill counts at once.
    EXPECT_EQ(popUps(), std::vector<std::string>{"Destroyed"});
    EXPECT_EQ(manager->Kills, 1);
    EXPECT_FALSE(ai.enabled());
    // The explosion rides on the tank; the reward lies where it died.
    SceneObject* blast = enemy->findChild("Explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->position(), enemy->position());
    SceneObject* loot = h.scene().find("Reward");
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->parent(), nullptr);
    EXPECT_EQ(loot->position(), Vec3(5, 0, 5));
    EXPECT_TRUE(loot->rotation() == enemy->rotation());
    // Hit feedback and the destruction each play the clip.
    EXPECT_EQ(timesHeard("clang"), 2u);

    // Later hits do nothing: no pop-up, no kill, no sound.
    dc.ApplyDamage(5);
    h.step();
    EXPECT_FLOAT_EQ(dc.HitPoints, -40);
    EXPECT_EQ(popUps().size(), 1u);
    EXPECT_EQ(manager->Kills, 1);
    EXPECT_EQ(timesHeard("clang"), 2u);
    EXPECT_TRUE(dc.isDestroyed());
}

TEST_F(DamageControllerTest, TheWreckComesAtFiveSecondsAndGoesAtElevenAllOnScaledTime) {
    auto& wreckRoot = const_cast<SceneObject&>(*wreck.get());
    // Put on the template before the kill, so the wreck copied from it carries the handler that
    // ends it.
    wreckRoot.add<DeadReplacementEffectHandler>();
    auto& dc = makeEnemy(10, {7, 1, -3});
    dc.ApplyDamage(20);
    h.time().setTimeScale(0);
    // A thousand frames are over 16 s of unscaled time, enough to bring the wreck if the wait
    // ignored the time scale.
    h.step(1000);  // a paused battle holds the wait
    EXPECT_NE(h.scene().find("EnemyTank"), nullptr);
    h.time().setTimeScale(1);
    h.step(299);  // 4.98 s
    EXPECT_NE(h.scene().find("EnemyTank"), nullptr);
    EXPECT_EQ(countRoots("Wreck"), 0);
    // The tank moved during its wait: the wreck takes its place as it stands now.
    enemy->setPosition({8, 1, -3});
    // Frame 301 is at 5.02 s, just past the five-second wait.
    h.step(2);
    EXPECT_EQ(h.scene().find("EnemyTank"), nullptr);
    ASSERT_EQ(countRoots("Wreck"), 1);
    EXPECT_EQ(h.scene().find("Wreck")->position(), Vec3(8, 1, -3));
    h.time().setTimeScale(0);
    h.step(1000);
    h.time().setTimeScale(1);
    h.step(357);  // 5.95 s of the wreck's six
    EXPECT_EQ(countRoots("Wreck"), 1);
    // These bring the count since the wreck was checked to 362 frames, 6.03 s, just past its six.
    h.step(5);
    EXPECT_EQ(countRoots("Wreck"), 0);
}

// Copies the template directly, with no tank or kill involved. Each part lies on one axis, so the
// direction of its push shows in one component: the turret at z = 3 must move along +z, the wheel
// at x = 3 along +x. The switched-off part must stay out of the list and at rest.
TEST_F(DamageControllerTest, TheWreckBlowsItsActivePartsAwayFromItsCentre) {
    auto& root = const_cast<SceneObject&>(*wreck.get());
    root.add<Body>().useGravity = false;
    root.add<DeadReplacementEffectHandler>();
    auto part = [&root](const char* name, Vec3 at, bool on) {
        auto* p = &root.createChild(name);
        p->setLocalPosition(at);
        // Without gravity, any speed a part has comes from the blast.
        p->add<Body>().useGravity = false;
        p->add<SphereCollider>().radius = 0.2f;
        p->setActive(on);
        return p;
    };
    part("Turret", {0, 0, 3}, true);
    part("Wheel", {3, 0, 0}, true);
    part("Hidden", {-3, 0, 0}, false);
    SceneObject& copy = h.scene().copy(root, Vec3(10, 0, 0), Quat::identity());
    h.step(2);
    auto& handler = *copy.get<DeadReplacementEffectHandler>();
    EXPECT_EQ(handler.Parts.size(), 3u);  // its own body and the two active parts
    Vec3 turret = copy.findChild("Turret")->get<Body>()->velocity();
    Vec3 wheel = copy.findChild("Wheel")->get<Body>()->velocity();
    EXPECT_GT(turret.z, 0.5f);
    EXPECT_GT(wheel.x, 0.5f);
    EXPECT_EQ(copy.findChild("Hidden")->get<Body>()->velocity(), Vec3::zero());
}

// The empty template must cost just the wreck and not stop the removal, which is due at 300
// frames.
TEST_F(DamageControllerTest, WithoutAWreckTemplateTheTankIsStillRemoved) {
    manager->DeadReplacement = TemplateRef();
    auto& dc = makeEnemy(10);
    dc.ApplyDamage(20);
    h.step(301);
    EXPECT_EQ(h.scene().find("EnemyTank"), nullptr);
    EXPECT_EQ(countRoots("Wreck"), 0);
}

// Puts both forms in the scene switched on together, so a test can hit either one and look at the
// effect on the other. Shared health and both bars start at 300, which makes the losses directly
// comparable.
class PlayerDamageTest : public DamageControllerTest {
  protected:
    PlayerDamageTest() {
        makePlayer({0, 0, 0}, {0, 0, 0});
        robot->setActive(true);
        for (SceneObject* form : {tank, robot}) {
            auto& dc = form->add<DamageController>();
            dc.ExplosionEffect = explosion;
            auto& bar = h.make(form->name() + "Bar").add<Slider>();
            bar.setMaxValue(300);
            bar.setValue(300);
            dc.HealthSilder = &bar;
        }
        walker = &robot->add<LeftJoystickPlayerController>();
        // There is no ground in this scene, so gravity would pull the tank away from its place.
        tank->add<Body>().useGravity = false;
        drive = &tank->add<TrackDrive>();
        gun = &tank->add<TankGun>();
        PlayerHealthController::PlayerHealth = 300;
        h.step();
    }
    DamageController& of(SceneObject* form) { return *form->get<DamageController>(); }
    float bar(SceneObject* form) { return of(form).HealthSilder->value(); }

    LeftJoystickPlayerController* walker = nullptr;
    TrackDrive* drive = nullptr;
    TankGun* gun = nullptr;
};

// The pool falls by both hits, 300 - 100 - 50 = 150, but a bar falls by the hits on its own form:
// 200 for the tank, 250 for the robot. HitPoints stays at its starting 100, and a player hit gives
// no pop-up.
TEST_F(PlayerDamageTest, BothFormsDrawOnOneHealthAndEachMovesOnlyItsOwnBar) {
    of(tank).ApplyDamage(100);
    of(robot).ApplyDamage(50);
    EXPECT_FLOAT_EQ(PlayerHealthController::PlayerHealth, 150);
    EXPECT_FLOAT_EQ(bar(tank), 200);
    EXPECT_FLOAT_EQ(bar(robot), 250);
    EXPECT_FLOAT_EQ(of(tank).HitPoints, 100);
    h.step();
    EXPECT_TRUE(popUps().empty());
    EXPECT_EQ(manager->Kills, 0);
}

// The second hit goes to the other form, which shows that the end is judged by the shared health:
// the tank loses nothing from its bar, does not explode and keeps its gun and drive.
TEST_F(PlayerDamageTest, AtZeroTheRobotLosesItsWalkerAndFurtherHitsAreIgnored) {
    of(robot).ApplyDamage(300);
    EXPECT_FLOAT_EQ(PlayerHealthController::PlayerHealth, 0);
    EXPECT_FALSE(walker->enabled());
    EXPECT_NE(robot->findChild("Explosion"), nullptr);
    of(tank).ApplyDamage(10);
    EXPECT_FLOAT_EQ(PlayerHealthController::PlayerHealth, 0);
    EXPECT_FLOAT_EQ(bar(tank), 300);
    EXPECT_EQ(tank->findChild("Explosion"), nullptr);
    EXPECT_TRUE(gun->enabled());
    EXPECT_TRUE(drive->enabled());
}

// 120 + 180 uses up the 300 exactly, so reaching zero is enough and health need not go below it.
// The robot's walker stays on, since the form that took the last hit is the one switched off.
TEST_F(PlayerDamageTest, AtZeroTheTankLosesItsGunAndDriveOnly) {
    of(tank).ApplyDamage(120);
    of(tank).ApplyDamage(180);
    EXPECT_FLOAT_EQ(PlayerHealthController::PlayerHealth, 0);
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(drive->enabled());
    EXPECT_TRUE(walker->enabled());
    SceneObject* blast = tank->findChild("Explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->position(), tank->position());
    // 400 frames are about 6.7 s, well past the five seconds after which an enemy would be
    // replaced.
    h.step(400);  // no wreck for the player: the battle ends instead
    EXPECT_NE(h.scene().find("Tank"), nullptr);
    EXPECT_EQ(countRoots("Wreck"), 0);
}

}  // namespace
}  // namespace iron::test
