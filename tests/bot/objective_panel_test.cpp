// The bot keeps its hands off the controls while an objective panel is up, from its first typed
// character: the panel covers the fire button before its OK button comes up.
#include <gtest/gtest.h>

#include <map>

#include "app/game_setup.h"
#include "battle/objective_panel_controller.h"
#include "bot/bot.h"
#include "combat/damage_controller.h"
#include "combat/enemy_tank_ai.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#include "vehicle/transformer.h"

namespace iron {
namespace {

class ObjectivePanelMidFight : public testing::Test {
  protected:
    ObjectivePanelMidFight() {
        app::registerAllComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        progress::setMode(1);
        progress::setLevelNo(1);
        progress::setEquipped(0);
        Random::shared().seed(1);
        files_ = app::useSceneFiles(engine_, IRON_SOURCE_DIR "/assets");
    }
    ~ObjectivePanelMidFight() override { PrefsStore::resetShared(); }

    Engine engine_;
    std::shared_ptr<SceneFiles> files_;
};

TEST_F(ObjectivePanelMidFight, ABotFiringWhenAPanelStartsTypingWaitsForItsOkAndFightsOn) {
    ASSERT_TRUE(engine_.loadNow("GamePlay"));
    InputSystem input(engine_);
    input.add(std::make_unique<RunPacer>(std::make_shared<FrameClockAds>()));
    std::map<std::string, int> presses;
    auto owned = std::make_unique<PlayerBot>(BotGoal{1, 1, 0}, [&](const BotAction& a) {
        if (a.kind == BotAction::Kind::Press) ++presses[a.label];
    });
    PlayerBot& bot = *owned;
    input.add(std::move(owned));
    engine_.runFrames(2);  // the battle's first frame sets the level up

    // One turret that does not fire back, in the open 30 m ahead of the tank; nothing else.
    Transformer* tf = Transformer::instance.get();
    ASSERT_TRUE(tf && !tf->TankObject.empty() && tf->TankObject[0].get());
    SceneObject& tank = *tf->TankObject[0].get();
    Vec3 ahead = tank.forward();
    ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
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
    turret->setPosition(tank.position() + ahead * 30);
    turret->setActive(true);
    if (auto* ai = turret->get<EnemyTankAI>()) ai->setEnabled(false);

    // The tank fires its first shot (past the opening objective, which the bot OKs itself).
    int frames = 0;
    for (; frames < 60 * 30 && presses["TankFireButton"] == 0; ++frames) engine_.frame();
    ASSERT_GT(presses["TankFireButton"], 0) << "the tank never fired";

    // A panel starts typing while the gun reloads and the turret still stands.
    ObjectivePanelController* panel = ObjectivePanelController::instance.get();
    ASSERT_NE(panel, nullptr);
    panel->ShowObjectivePanel("Hold on, more of them are coming");
    const int firesBefore = presses["TankFireButton"];
    const int oksBefore = presses[panel->OKButton.get() ? panel->OKButton->name() : "OK"];
    for (int i = 0; i < 60 * 5 && panel->ObjPanel->isActive(); ++i) {
        engine_.frame();
        EXPECT_EQ(presses["TankFireButton"], firesBefore) << "a tap under the panel, frame " << i;
        ASSERT_TRUE(bot.trouble().empty()) << bot.trouble();
    }
    EXPECT_FALSE(panel->ObjPanel->isActive()) << "the bot pressed OK";
    EXPECT_GT(presses[panel->OKButton->name()], oksBefore);

    const DamageController* health = turret->get<DamageController>();
    for (frames = 0; frames < 60 * 60 && !health->isDestroyed(); ++frames) engine_.frame();
    EXPECT_TRUE(health->isDestroyed()) << "the turret has " << health->HitPoints << " hit points";
    EXPECT_TRUE(bot.trouble().empty()) << bot.trouble();
}

}  // namespace
}  // namespace iron
