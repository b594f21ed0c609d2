// The tank shut in a U of walls with its nose at the closed end notices that it is wedged, backs
// out of the open end, turning away, and finds its way round to the enemy beyond.
#include "bot/battle_fixture.h"
#include "platform/physics/physics.h"

namespace iron::testing_bot {
namespace {

/// The first desert battle with one turret left, 75 m ahead of the tank (beyond the reach of its
/// sight), its gun off. Three walls close round the tank's sides, a hand's width off the hull, and
/// a little way ahead of its gun: the only way out is straight back.
using TankInAU = FirstDesertBattle;

TEST_F(TankInAU, TheTankBacksOutAndReachesTheEnemyBeyondTheClosedEnd) {
    start(BotGoal{1, 1, 0});
    SceneObject* player = tank();
    ASSERT_NE(player, nullptr);
    const Vec3 at = player->position();
    const Vec3 ahead = flatAhead(*player);
    const Vec3 right{ahead.z, 0, -ahead.x};
    SceneObject* turret = loneTurretAhead(*player, 75);
    ASSERT_NE(turret, nullptr);
    struct Wall {
        const char* name;
        Vec3 centre;
        Vec3 size;  // across, up, along the tank
    };
    const Wall walls[] = {
        {"ClosedEnd", at + ahead * 6.8f, {7.4f, 4, 0.6f}},
        {"LeftSide", at - right * 2.6f + ahead * 2.4f, {0.6f, 4, 9.2f}},
        {"RightSide", at + right * 2.6f + ahead * 2.4f, {0.6f, 4, 9.2f}},
    };
    for (const Wall& w : walls) {
        SceneObject& wall = engine_.scene()->createObject(w.name);
        wall.setPosition(w.centre + Vec3::up() * 2);
        wall.setRotation(Quat::lookRotation(ahead));
        wall.add<BoxCollider>().size = w.size;
    }

    const DamageController* health = turret->get<DamageController>();
    // Out once the hull's middle is past the open end.
    int outAt = -1;
    int frames = 0;
    for (; frames < 60 * 90 && !health->isDestroyed(); ++frames) {
        engine_.frame();
        if (outAt < 0 && dot(player->position() - at, ahead) < -4.5f) outAt = frames;
    }
    // A player who finds the tank stuck backs out within a few seconds (it took this bot 19 s
    // when it only watched for a hull that did not move at all).
    EXPECT_GE(outAt, 0) << "the tank never backed out of the open end";
    EXPECT_LT(outAt, 60 * 8) << "the tank took " << outAt / 60.0f << " s to back out";
    EXPECT_TRUE(health->isDestroyed())
        << "after " << frames << " frames the turret has " << health->HitPoints
        << " hit points; the tank is at " << player->position() << ", it started at " << at;
}

}  // namespace
}  // namespace iron::testing_bot
