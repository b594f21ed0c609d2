// The tracked-vehicle controller's hooks: the player's tank takes coins, its gun's shot refills the
// fire button.
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "battle_fixture.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"

namespace iron {
namespace {

using test::BattleHarness;
using test::BattleOptions;

/// A battle whose vehicles are tanks of the tracked-vehicle controller, each with a gun.
void makeTank(SceneObject& vehicle, float reloadTime = 2) {
    // The vehicle serves as its own main gun, so a shot leaves from the vehicle's object. The
    // shell is a template held in memory; its path is just a label for these tests, and without
    // gravity it flies straight.
    vehicle.add<TrackDrive>();
    auto& ammo = vehicle.add<TankAmmunition>();
    auto shell = std::make_shared<SceneObject>("Shell");
    shell->add<Body>().useGravity = false;
    ammo.shell = TemplateRef("templates/shell.json", shell);
    ammo.reloadTime = reloadTime;
    vehicle.add<TankGun>().mainGun = &vehicle;
}

// Options for a battle with the given stored vehicle index and a tank controller on each vehicle.
// The 0.5 s reload is much shorter than the fire button's three-second refill, so a shot can be
// refused or accepted while the button is still filling.
BattleOptions tanks(int equipped = 0) {
    BattleOptions o;
    o.stored = {{"Equiped", equipped}};
    o.extend = [](Scene& scene, test::Battle& b) {
        for (SceneObject* t : b.trucks) makeTank(*t, 0.5f);
        // The camera and the dashboard come after the managers in scene order.
        scene.createObject("ChaseCamera").add<ChaseCamera>();
        scene.createObject("Dashboard").add<MobileDashboard>();
    };
    return o;
}

// A tank battle past its opening objective, so time runs and the guns can be used. tank() returns
// vehicle 0 whatever was equipped, so it is the player's tank with the default index.
struct TankBattle {
    explicit TankBattle(int equipped = 0) : run(tanks(equipped)) {
        run.h.step();
        run.dismissObjective();
    }
    BattleHarness run;
    SceneObject& tank() { return *run.b.trucks[0]; }
};

TEST(TankHooks, ThePlayersTankTakesACoinAndAnEnemyTankDoesNot) {
    TankBattle t;
    auto coins = t.run.b.coins(t.run.h.scene());
    ASSERT_GE(coins.size(), 2u);
    SceneObject& enemy = t.run.h.make("EnemyTank");
    enemy.setTag("Enemy");
    auto& enemyDrive = enemy.add<TrackDrive>();
    // The enemy tries the coin first and has to leave it in place, because the player's tank takes
    // the same coin next. The hook is called directly, so no physics is involved.
    tracks::runTriggerHook(enemyDrive, TriggerEntry{.otherObject = coins[0]});
    EXPECT_TRUE(coins[0]->activeSelf());
    EXPECT_EQ(t.run.b.manager->CoinsCollected, 0);

    tracks::runTriggerHook(*t.tank().get<TrackDrive>(), TriggerEntry{.otherObject = coins[0]});
    tracks::runTriggerHook(*t.tank().get<TrackDrive>(), TriggerEntry{});  // nothing entered
    EXPECT_FALSE(coins[0]->activeSelf());
    EXPECT_EQ(t.run.b.manager->CoinsCollected, 1);
    auto shown = t.run.b.popUps(t.run.h.scene());
    // One pop-up for three calls: neither the enemy's try nor the empty entry showed a reward.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "+100");
}

TEST(TankHooks, ThroughThePhysicsWorldOnlyThePlayersTankTakesCoins) {
    BattleOptions o = tanks();
    o.coinPoints = 43;
    // The extension from tanks() is copied out before o.extend is replaced, and the new one calls
    // it first. Without the copy, the vehicles in this battle would have no tank parts.
    auto tankParts = o.extend;
    o.extend = [tankParts](Scene& scene, test::Battle& b) {
        tankParts(scene, b);
        auto coin = std::make_shared<SceneObject>("Coin");
        coin->setTag("Coin");
        coin->add<SphereCollider>().isTrigger = true;
        b.manager->Coin = TemplateRef("templates/coin.json", coin);
        // Far apart, so that each vehicle meets one coin only.
        for (size_t i = 0; i < b.coinPoints->childCount(); ++i)
            b.coinPoints->child(i)->setPosition({20.0f * float(i), 1, 0});
    };
    BattleHarness run(o);
    run.h.step();
    run.dismissObjective();
    auto coins = run.b.coins(run.h.scene());
    // Sends a vehicle along z at 6 units a second. From z = -4 it is at z = 8 after two seconds,
    // well past a coin at z = 0. A body or collider is added only if the vehicle lacks one, so it
    // never gets a second.
    auto drive = [&](SceneObject& v, Vec3 from) {
        v.setActive(true);
        v.setPosition(from);
        Body& body = v.get<Body>() ? *v.get<Body>() : v.add<Body>();
        body.useGravity = false;
        if (!v.get<SphereCollider>()) v.add<SphereCollider>();
        body.setVelocity(Vec3(0, 0, 6));
    };
    SceneObject& enemy = run.h.make("EnemyTank");
    enemy.setTag("Enemy");
    // The enemy gets the same tank parts as the player's vehicle, so what sets them apart here is
    // the tag and not a missing controller.
    makeTank(enemy);
    drive(enemy, {20, 1, -4});
    drive(*run.b.trucks[0], {0, 1, -4});
    run.h.stepSeconds(2);
    EXPECT_FALSE(coins[0]->activeSelf()) << "the player's tank took the first coin";
    EXPECT_TRUE(coins[1]->activeSelf()) << "the enemy tank drove through the second";
    EXPECT_EQ(run.b.manager->CoinsCollected, 1);
}

TEST(TankHooks, ThePlayersShotEmptiesTheFireButtonWhichRefillsInThreeSeconds) {
    TankBattle t;
    Image& fill = *t.run.b.fireFill;
    TankGun& gun = *t.tank().get<TankGun>();
    ASSERT_TRUE(gun.fire());
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f);
    // Half of the three seconds gives a fill of 0.5, within a tolerance for whole frames. Another
    // 1.6 s makes 3.1 s, just past the end, where the fill has to stop at exactly 1.
    t.run.h.stepSeconds(1.5);
    EXPECT_NEAR(fill.fillAmount(), 0.5f, 0.02f);
    t.run.h.stepSeconds(1.6);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
    // A shot refused by the gun's own reload leaves the button alone.
    ASSERT_TRUE(gun.fire());
    // Six frames are 0.1 s, inside the 0.5 s reload, so the next shot is refused. The button has
    // by then refilled slightly, so a wrong reset to 0 would show in the comparison.
    t.run.h.step(6);
    const float part = fill.fillAmount();
    EXPECT_FALSE(gun.fire());
    EXPECT_EQ(fill.fillAmount(), part);
}

TEST(TankHooks, AnEnemyShotLeavesTheFireButtonAlone) {
    TankBattle t;
    SceneObject& enemy = t.run.h.make("EnemyTank");
    enemy.setTag("Enemy");
    makeTank(enemy);
    TankGun& gun = *enemy.get<TankGun>();
    t.run.h.step();
    // The button is filled by hand so that an enemy shot which wrongly emptied it would be seen.
    t.run.b.fireFill->setFillAmount(1);
    ASSERT_TRUE(gun.fire());
    EXPECT_FLOAT_EQ(t.run.b.fireFill->fillAmount(), 1.0f);
}

TEST(TankHooks, TheChaseCameraTheDashboardAndTheMinimapTakeTheEquippedVehicle) {
    // Index 2 is the last of the three vehicles, so a fallback to vehicle 0 would not pass. No
    // frame is stepped: the camera, dashboard and minimap must have their vehicle as soon as the
    // scene is set up.
    BattleHarness run(tanks(2));
    auto* camera = run.h.scene().find("ChaseCamera")->get<ChaseCamera>();
    auto* dashboard = run.h.scene().find("Dashboard")->get<MobileDashboard>();
    EXPECT_EQ(camera->target.get(), run.b.trucks[2]);
    EXPECT_EQ(dashboard->vehicle(), run.b.trucks[2]);
    EXPECT_EQ(minimap().player(), run.b.trucks[2]);
    // The controller made the vehicle's audio root when it was switched on; the manager has it.
    EXPECT_EQ(run.b.manager->AllAudioSourcesTank->parent(), run.b.trucks[2]);
}

}  // namespace
}  // namespace iron
