// The bot keeps going for the enemy it chose while another is only about as far off, rather than
// turning back and forth between the two.
#include <cmath>

#include "bot/battle_fixture.h"
#include "platform/physics/physics_world.h"

namespace iron::testing_bot {
namespace {

/// The first desert battle with two enemies left, standing still on the ground 40 m off on
/// either side of the tank (farther would put one beyond the edge of the ground). Every second
/// the farther one is moved to a metre nearer than the other, so which is nearest keeps
/// changing, as it does for a tank caught between two enemies about as far off.
using TwoEnemiesAsFarOff = FirstDesertBattle;

TEST_F(TwoEnemiesAsFarOff, TheTankKeepsTurningOneWayAndDestroysOne) {
    start(BotGoal{1, 1, 0});
    SceneObject* player = tank();
    ASSERT_NE(player, nullptr);
    const std::vector<SceneObject*> enemies = stillEnemies(2);
    ASSERT_EQ(enemies.size(), 2u) << "the level has two enemies that take damage";
    const Vec3 ahead = flatAhead(*player);
    const Vec3 right{ahead.z, 0, -ahead.x};
    const Vec3 sides[2] = {right, right * -1.0f};
    const Vec3 start = player->position();
    // The ground rolls: a point at the tank's own height may be inside a hill.
    auto onGround = [&](Vec3 at) {
        RayHit hit;
        RayOptions scenery;
        scenery.hitBodies = false;
        PhysicsWorld& world = engine_.scene()->service<PhysicsWorld>();
        return world.rayCast({at.x, at.y + 50, at.z}, {0, -1, 0}, 100, hit, scenery) ? hit.point
                                                                                     : at;
    };
    place(*enemies[0], onGround(start + sides[0] * 40));
    place(*enemies[1], onGround(start + sides[1] * 40));
    auto flatDistance = [&](const SceneObject& e) {
        const Vec3 d = e.position() - player->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    auto destroyed = [&] {
        return enemies[0]->get<DamageController>()->isDestroyed() ||
               enemies[1]->get<DamageController>()->isDestroyed();
    };
    int frames = 0;
    for (; frames < 60 * 60 && !destroyed(); ++frames) {
        if (frames % 60 == 0) {
            const float d0 = flatDistance(*enemies[0]), d1 = flatDistance(*enemies[1]);
            const int farther = d0 > d1 ? 0 : 1;
            const float nearer = std::fmin(d0, d1);
            if (nearer > 8)
                place(*enemies[size_t(farther)],
                      onGround(player->position() + sides[farther] * (nearer - 1)));
        }
        engine_.frame();
    }
    EXPECT_TRUE(destroyed()) << "after " << frames << " frames neither enemy is destroyed";
    // Full turns one way and then the other: each is a change of mind between the two.
    int reversals = 0;
    float lastFull = 0;
    for (float s : steering_) {
        if (std::fabs(s) < 0.9f) continue;
        if (lastFull != 0 && (s > 0) != (lastFull > 0)) ++reversals;
        lastFull = s;
    }
    EXPECT_LE(reversals, 2) << "the tank turned back and forth between the two";
}

}  // namespace
}  // namespace iron::testing_bot
