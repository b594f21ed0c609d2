// The player's vehicle explodes before the game-over panel shows, while the battle still ends
// in the frame its health runs out.
#include <gtest/gtest.h>

#include <memory>

#include "battle/panel_reveal.h"
#include "battle_fixture.h"
#include "combat/combat.h"
#include "platform/visual/particle_renderer.h"

namespace iron::test {
namespace {

TEST(PlayerDestroyed, TheVehicleExplodesInRealTimeAndThePanelShowsOnceItHasBeenSeen) {
    registerCombatComponents();
    auto explosion = std::make_shared<SceneObject>("Explosion");
    explosion->add<ParticleRenderer>().duration = 1.2f;
    DamageController* player = nullptr;
    PanelReveal* reveal = nullptr;
    Image* dimmer = nullptr;
    BattleHarness run(BattleOptions{.extend = [&](Scene&, Battle& b) {
        SceneObject& tank = *b.trucks[0];
        tank.setTag("Player");
        player = &tank.add<DamageController>();
        player->ExplosionEffect = TemplateRef("Explosion.json", explosion);
        dimmer = &b.overPanel->add<Image>();
        dimmer->color = Color(0, 0, 0, 0.55f);
        reveal = &b.overPanel->add<PanelReveal>();
        reveal->together = {ObjectRef(b.rewardBlock)};
    }});
    run.h.step();
    run.dismissObjective();
    const float dimmerAlpha = dimmer->color.a;

    player->ApplyDamage(PlayerHealthController::PlayerHealth + 1);
    run.h.step();
    // The battle is lost in this frame, as ever: frozen, the panel on, its buttons live.
    EXPECT_EQ(run.h.time().timeScale(), 0.0f);
    ASSERT_TRUE(run.b.overPanel->activeSelf());
    EXPECT_TRUE(run.b.rewardBlock->activeSelf());
    // But it is not drawn yet; the explosion is, and it goes on although the game is frozen.
    EXPECT_EQ(reveal->shown(), 0.0f);
    EXPECT_EQ(dimmer->color.a, 0.0f);
    auto* blast = run.b.trucks[0]->getInChildren<ParticleRenderer>();
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->realTime);
    const float started = blast->time();
    run.h.step(30);
    EXPECT_NEAR(blast->time() - started, 0.5f, 1e-3f);
    EXPECT_EQ(reveal->shown(), 0.0f);

    run.h.step(90);  // 2 s after the end: shown in full, in the panel's own colours
    EXPECT_EQ(reveal->shown(), 1.0f);
    EXPECT_EQ(dimmer->color.a, dimmerAlpha);
    EXPECT_GT(run.b.rewardBlock->getInChildren<Text>()->color.a, 0.0f);
}

}  // namespace
}  // namespace iron::test
