// The bot in robot form does not stand still before an enemy that its crosshair cannot see past a
// corner: it moves until the shot is there, and the enemy falls.
#include <gtest/gtest.h>

#include <map>

#include "app/game_setup.h"
#include "bot/bot.h"
#include "combat/damage_controller.h"
#include "combat/enemy_tank_ai.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#include "vehicle/transformer.h"

namespace iron {
namespace {

/// The real battle of the first desert level, with one of its turrets brought 20 m in front of
/// the player and a wall beside the line between them: the robot's own line to the turret is
/// clear, the line from its camera (over the right shoulder, behind it) runs into the wall.
class EnemyBehindACorner : public testing::Test {
  protected:
    EnemyBehindACorner() {
        app::registerAllComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        progress::setMode(1);
        progress::setLevelNo(1);
        progress::setEquipped(0);
        Random::shared().seed(1);
        files_ = app::useSceneFiles(engine_, IRON_SOURCE_DIR "/assets");
    }
    ~EnemyBehindACorner() override { PrefsStore::resetShared(); }

    Engine engine_;
    std::shared_ptr<SceneFiles> files_;
};

TEST_F(EnemyBehindACorner, TheRobotMovesUntilItsCrosshairSeesTheEnemyAndDestroysIt) {
    ASSERT_TRUE(engine_.loadNow("GamePlay"));
    InputSystem input(engine_);
    input.add(std::make_unique<RunPacer>(std::make_shared<FrameClockAds>()));
    std::map<std::string, int> presses;
    input.add(std::make_unique<PlayerBot>(BotGoal{1, 1, 0, false, true}, [&](const BotAction& a) {
        if (a.kind == BotAction::Kind::Press) ++presses[a.label];
    }));
    engine_.runFrames(2);  // the battle's first frame sets the level up

    Transformer* tf = Transformer::instance.get();
    ASSERT_TRUE(tf && !tf->TankObject.empty() && tf->TankObject[0].get());
    SceneObject& tank = *tf->TankObject[0].get();
    const Vec3 at = tank.position();
    Vec3 ahead = tank.forward();
    ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
    const Vec3 right{ahead.z, 0, -ahead.x};

    Scene& scene = *engine_.scene();
    SceneObject* turret = nullptr;
    for (SceneObject* e : scene.findAllWithTag("Enemy")) {
        if (!turret && e->isActive() && e->name().find("Turret") != std::string::npos &&
            e->get<DamageController>()) {
            turret = e;
            continue;
        }
        e->setActive(false);
    }
    ASSERT_NE(turret, nullptr) << "the level has a turret";
    turret->setActive(false);
    turret->setPosition(at + ahead * 20);
    turret->setActive(true);
    // A target that does not fire back: its shells would push the robot out of its spot.
    if (auto* ai = turret->get<EnemyTankAI>()) ai->setEnabled(false);
    SceneObject& wall = scene.createObject("CornerWall");
    wall.setPosition(at + ahead * 5 + right * 2.0f + Vec3::up() * 4);
    wall.setRotation(Quat::lookRotation(ahead));
    wall.add<BoxCollider>().size = {2.2f, 8, 2};

    const DamageController* health = turret->get<DamageController>();
    int frames = 0;
    for (; frames < 60 * 60 && !health->isDestroyed(); ++frames) engine_.frame();
    EXPECT_TRUE(health->isDestroyed())
        << "after " << frames << " frames the turret has " << health->HitPoints << " hit points";
    EXPECT_GT(presses["TankToRobotBtn"], 0) << "it fought in robot form";
    EXPECT_GT(presses["RoboFireBtn"], 0);
}

}  // namespace
}  // namespace iron
