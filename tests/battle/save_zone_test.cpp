// The save zone: the player's arrival hides the vehicle, the explosion at 3 s, the win at 7 s.
#include "battle/end_point_action.h"

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/game_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "testkit/harness.h"
#include "vehicle/transformer.h"
#include "vehicle/vehicle.h"

namespace iron {
namespace {

// Registers the components and puts the shared state back, so that no test inherits a manager, a
// vehicle or stored values from the one before.
struct Modules {
    Modules() {
        registerBattleComponents();
        registerVehicleComponents();
        registerPhysicsComponents();
        resetBattleState();
        resetVehicleState();
        PrefsStore::setShared(PrefsStore::inMemory());
    }
};

class SaveZoneTest : public testing::Test {
  protected:
    SaveZoneTest() {
        // The manager only has to be there to be told; its own frame loop is not under test.
        managerObject.setActive(false);
        // The manager's object is off, so the fixture sets the shared pointer itself instead of
        // relying on the manager's start-up. won() reads the result through the same pointer.
        GameManager::instance = &managerObject.add<GameManager>();

        // The vehicles stay off until the transformer knows its tank and robot forms, so that its
        // activation finds both lists filled.
        vehicles.setActive(false);
        auto& transformer = vehicles.add<Transformer>();
        transformer.TankObject = {&tank};
        transformer.RobotObject = {&robotForm};
        vehicles.setActive(true);

        robot.setActive(false);
        explosion.setActive(false);
        zone.Robot = &robot;
        zone.BaseExplosionEffect = &explosion;
        zone.TransformationBtns = &transformationBtns;
        // One frame passes before a test begins, so the zone is already running when something
        // enters it.
        h.step();
    }

    // Calls the zone's hook directly, without physics, so the arrival happens at an exact moment
    // and the delays can be measured from it. The tag is set first because the hook judges the
    // visitor by it.
    void enter(const std::string& tag) {
        auto& visitor = h.make("Visitor");
        visitor.setTag(tag);
        TriggerEntry entry;
        entry.otherObject = &visitor;
        zone.onTriggerEntry(entry);
    }
    bool won() { return GameManager::instance->isGameComplete; }

    // Members are built in the order they are declared. This one comes first so that the
    // components are registered before the harness and the objects below use them.
    Modules modules;
    test::Harness h;
    SceneObject& managerObject = h.make("GameManager");
    SceneObject& vehicles = h.make("Vehicles");
    SceneObject& tank = h.make("Tank", &vehicles);
    SceneObject& robotForm = h.make("RobotForm", &vehicles);
    SceneObject& zoneObject = h.make("EndPoint");
    SceneObject& marker = h.make("Marker", &zoneObject);
    EndPointAction& zone = zoneObject.add<EndPointAction>();
    SceneObject& robot = h.make("StandingRobot");
    SceneObject& explosion = h.make("BaseExplosion");
    SceneObject& transformationBtns = h.make("TransformationBtns");
};

TEST_F(SaveZoneTest, ThePlayersArrivalHidesTheVehicleThenExplodesAtThreeAndWinsAtSeven) {
    enter("Player");
    EXPECT_FALSE(tank.isActive());
    EXPECT_FALSE(robotForm.isActive());
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(robot.activeSelf());
    EXPECT_FALSE(transformationBtns.activeSelf());
    EXPECT_FALSE(explosion.activeSelf());

    // The checks bracket each moment: 2.9 s and 3.1 s around the explosion, 6.8 s and 7.1 s around
    // the win. A small margin either side keeps frame rounding from deciding the result.
    h.stepSeconds(2.9);
    EXPECT_FALSE(explosion.activeSelf());
    h.stepSeconds(0.2);
    EXPECT_TRUE(explosion.activeSelf());
    h.stepSeconds(3.7);  // 6.8 s after arrival
    EXPECT_FALSE(won());
    h.stepSeconds(0.3);
    EXPECT_TRUE(won());
}

TEST_F(SaveZoneTest, APauseDelaysTheWinByItsLength) {
    enter("Player");
    h.stepSeconds(2.0);
    // Five seconds at time scale 0 add nothing to the zone's delays. Game time stands at 2.0 s,
    // reaches 6.8 s after the next 4.8 s and passes 7 s with the last 0.3 s.
    h.time().setTimeScale(0);
    h.stepSeconds(5.0);
    EXPECT_FALSE(explosion.activeSelf()) << "nothing moves while paused";
    h.time().setTimeScale(1);
    h.stepSeconds(4.8);  // 6.8 s of game time after arrival, 11.8 s of real time
    EXPECT_TRUE(explosion.activeSelf());
    EXPECT_FALSE(won());
    h.stepSeconds(0.3);
    EXPECT_TRUE(won());
}

class StrangerTest : public SaveZoneTest, public testing::WithParamInterface<const char*> {};

TEST_P(StrangerTest, AnythingButThePlayerDrivesThroughWithoutEffect) {
    enter(GetParam());
    // Eight seconds lie beyond both the explosion and the win, so a sequence started by mistake
    // would have finished and shown itself.
    h.stepSeconds(8);
    EXPECT_TRUE(tank.activeSelf());
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_FALSE(robot.activeSelf());
    EXPECT_TRUE(transformationBtns.activeSelf());
    EXPECT_FALSE(explosion.activeSelf());
    EXPECT_FALSE(won());
}

// An enemy tank, a stray shell, a coin, and a tag that only looks like the player's.
INSTANTIATE_TEST_SUITE_P(Tags, StrangerTest,
                         testing::Values("Enemy", "Untagged", "Coin", "player"));

TEST_F(SaveZoneTest, ThroughThePhysicsWorldOnlyThePlayersVehicleArrives) {
    zoneObject.add<BoxCollider>().isTrigger = true;
    zoneObject.get<BoxCollider>()->size = Vec3(4, 4, 4);
    zoneObject.get<BoxCollider>()->refresh();
    auto drive = [&](const char* tag, float x) {
        auto& v = h.make(std::string(tag) + "Vehicle");
        v.setTag(tag);
        // At 6 units a second from z = -6, a vehicle reaches z = 6 in two seconds. The zone's box
        // is 4 deep, from -2 to 2, so it has gone in and come out by then. Without gravity it
        // keeps its height and its speed.
        v.setPosition(Vec3(x, 0, -6));
        auto& body = v.add<Body>();
        body.useGravity = false;
        v.add<SphereCollider>();
        body.setVelocity(Vec3(0, 0, 6));
        return &v;
    };
    drive("Enemy", 0.5f);
    h.stepSeconds(2);  // through the zone and out again
    EXPECT_TRUE(marker.activeSelf()) << "an enemy tank drove through";
    EXPECT_FALSE(robot.activeSelf());
    // The enemy is already beyond the far side and moving away, so the two vehicles do not meet.
    drive("Player", -0.5f);
    h.stepSeconds(2);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(robot.activeSelf());
    EXPECT_FALSE(tank.activeSelf());
    // The player entered during the two seconds before, so seven more are enough for the win.
    h.stepSeconds(7);
    EXPECT_TRUE(won());
}

TEST_F(SaveZoneTest, AnEntryWithoutAnObjectIsIgnored) {
    zone.onTriggerEntry(TriggerEntry{});
    h.stepSeconds(8);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_FALSE(won());
}

TEST_F(SaveZoneTest, AMissingRobotIsLoggedAndTheWinStillComes) {
    // The missing object costs a log line and nothing more: the hook must carry on past it to
    // start the delays, or the battle could not be won.
    zone.Robot = nullptr;
    enter("Player");
    EXPECT_TRUE(h.log().contains("EndPointAction.Robot is not set (on /EndPoint)"));
    h.stepSeconds(7.1);
    EXPECT_TRUE(explosion.activeSelf());
    EXPECT_TRUE(won());
}

}  // namespace
}  // namespace iron
