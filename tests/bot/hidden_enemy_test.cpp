// A mech that walked into scenery cannot be hit from anywhere while it stands there: the robot
// steps back until the mech walks out after it, and destroys it then.
#include "bot/battle_fixture.h"
#include "combat/mech_ai_controller.h"
#include "platform/physics/physics.h"

namespace iron::testing_bot {
namespace {

/// The first desert battle with only its mech left, standing 16 m in front of the player inside
/// a closed block of scenery (as a mech chasing the player walks into a stack of containers).
using MechInsideScenery = FirstDesertBattle;

TEST_F(MechInsideScenery, TheRobotDrawsItOutAndDestroysIt) {
    start(BotGoal{1, 1, 0, false, true});
    SceneObject* player = tank();
    ASSERT_NE(player, nullptr);
    SceneObject* mech = nullptr;
    for (SceneObject* e : engine_.scene()->findAllWithTag("Enemy")) {
        if (!mech && e->isActive() && e->get<MechAIController>()) {
            mech = e;
            continue;
        }
        e->setActive(false);
    }
    ASSERT_NE(mech, nullptr) << "the level has a mech";
    const Vec3 inside = player->position() + flatAhead(*player) * 16;
    place(*mech, inside);
    SceneObject& block = engine_.scene()->createObject("Containers");
    block.setPosition(inside + Vec3::up() * 2.8f);
    block.add<BoxCollider>().size = {7, 5.6f, 7};

    const MechAIController* ai = mech->get<MechAIController>();
    int frames = 0;
    for (; frames < 60 * 120 && !ai->isDead; ++frames) engine_.frame();
    EXPECT_TRUE(ai->isDead) << "after " << frames << " frames the mech has " << ai->HitPoints
                            << " hit points";
}

}  // namespace
}  // namespace iron::testing_bot
