// The bot in robot form does not stand still before an enemy that its crosshair cannot see past a
// corner: it moves until the shot is there, and the enemy falls.
#include "bot/battle_fixture.h"
#include "platform/physics/physics.h"

namespace iron::testing_bot {
namespace {

/// The real battle of the first desert level, with one of its turrets brought 20 m in front of
/// the player and a wall beside the line between them: the robot's own line to the turret is
/// clear, the line from its camera (over the right shoulder, behind it) runs into the wall.
using EnemyBehindACorner = FirstDesertBattle;

TEST_F(EnemyBehindACorner, TheRobotMovesUntilItsCrosshairSeesTheEnemyAndDestroysIt) {
    start(BotGoal{1, 1, 0, false, true});
    SceneObject* player = tank();
    ASSERT_NE(player, nullptr);
    const Vec3 at = player->position();
    const Vec3 ahead = flatAhead(*player);
    const Vec3 right{ahead.z, 0, -ahead.x};
    SceneObject* turret = loneTurretAhead(*player, 20);
    ASSERT_NE(turret, nullptr);
    SceneObject& wall = engine_.scene()->createObject("CornerWall");
    wall.setPosition(at + ahead * 5 + right * 2.0f + Vec3::up() * 4);
    wall.setRotation(Quat::lookRotation(ahead));
    wall.add<BoxCollider>().size = {2.2f, 8, 2};

    const DamageController* health = turret->get<DamageController>();
    int frames = 0;
    for (; frames < 60 * 60 && !health->isDestroyed(); ++frames) engine_.frame();
    EXPECT_TRUE(health->isDestroyed())
        << "after " << frames << " frames the turret has " << health->HitPoints << " hit points";
    EXPECT_GT(presses_["TankToRobotBtn"], 0) << "it fought in robot form";
    EXPECT_GT(presses_["RoboFireBtn"], 0);
}

}  // namespace
}  // namespace iron::testing_bot
