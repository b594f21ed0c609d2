// The bot keeps its hands off the controls while an objective panel is up, from its first typed
// character: the panel covers the fire button before its OK button comes up.
#include "battle/objective_panel_controller.h"
#include "bot/battle_fixture.h"

namespace iron::testing_bot {
namespace {

using ObjectivePanelMidFight = FirstDesertBattle;

TEST_F(ObjectivePanelMidFight, ABotFiringWhenAPanelStartsTypingWaitsForItsOkAndFightsOn) {
    PlayerBot& bot = start(BotGoal{1, 1, 0});
    // One turret that does not fire back, in the open 30 m ahead of the tank; nothing else.
    SceneObject* player = tank();
    ASSERT_NE(player, nullptr);
    SceneObject* turret = loneTurretAhead(*player, 30);
    ASSERT_NE(turret, nullptr);

    // The tank fires its first shot (past the opening objective, which the bot OKs itself).
    int frames = 0;
    for (; frames < 60 * 30 && presses_["TankFireButton"] == 0; ++frames) engine_.frame();
    ASSERT_GT(presses_["TankFireButton"], 0) << "the tank never fired";

    // A panel starts typing while the gun reloads and the turret still stands.
    ObjectivePanelController* panel = ObjectivePanelController::instance.get();
    ASSERT_NE(panel, nullptr);
    panel->ShowObjectivePanel("Hold on, more of them are coming");
    const int firesBefore = presses_["TankFireButton"];
    const int oksBefore = presses_[panel->OKButton.get() ? panel->OKButton->name() : "OK"];
    for (int i = 0; i < 60 * 5 && panel->ObjPanel->isActive(); ++i) {
        engine_.frame();
        EXPECT_EQ(presses_["TankFireButton"], firesBefore) << "a tap under the panel, frame " << i;
        ASSERT_TRUE(bot.trouble().empty()) << bot.trouble();
    }
    EXPECT_FALSE(panel->ObjPanel->isActive()) << "the bot pressed OK";
    EXPECT_GT(presses_[panel->OKButton->name()], oksBefore);

    const DamageController* health = turret->get<DamageController>();
    for (frames = 0; frames < 60 * 60 && !health->isDestroyed(); ++frames) engine_.frame();
    EXPECT_TRUE(health->isDestroyed()) << "the turret has " << health->HitPoints << " hit points";
    EXPECT_TRUE(bot.trouble().empty()) << bot.trouble();
}

}  // namespace
}  // namespace iron::testing_bot
