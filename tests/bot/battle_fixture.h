// The first desert battle, loaded for real with a bot at the controls, for tests of how it fights.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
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

namespace iron::testing_bot {

class FirstDesertBattle : public testing::Test {
  protected:
    FirstDesertBattle() {
        app::registerAllComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        progress::setMode(1);
        progress::setLevelNo(1);
        progress::setEquipped(0);
        Random::shared().seed(1);
        files_ = app::useSceneFiles(engine_, IRON_SOURCE_DIR "/assets");
    }
    ~FirstDesertBattle() override {
        input_.reset();
        PrefsStore::resetShared();
    }

    /// Loads the battle with a bot playing for `goal` (its presses counted by label in
    /// `presses_`) and runs the battle's first frame, which sets the level up.
    PlayerBot& start(BotGoal goal) {
        EXPECT_TRUE(engine_.loadNow("GamePlay"));
        input_ = std::make_unique<InputSystem>(engine_);
        input_->add(std::make_unique<RunPacer>(std::make_shared<FrameClockAds>()));
        auto bot = std::make_unique<PlayerBot>(goal, [this](const BotAction& a) {
            if (a.kind == BotAction::Kind::Press) ++presses_[a.label];
            if (a.kind == BotAction::Kind::Drive) steering_.push_back(a.steering);
        });
        PlayerBot& kept = *bot;
        input_->add(std::move(bot));
        engine_.runFrames(2);
        return kept;
    }

    /// The equipped tank; null (with a failure) when the battle has none.
    SceneObject* tank() {
        Transformer* tf = Transformer::instance.get();
        EXPECT_TRUE(tf && !tf->TankObject.empty() && tf->TankObject[0].get());
        return tf && !tf->TankObject.empty() ? tf->TankObject[0].get() : nullptr;
    }

    /// Switches every enemy off but one turret, which stands `metres` ahead of the tank with its
    /// gun off (its shells would push the player about); null when the level has none.
    SceneObject* loneTurretAhead(SceneObject& tank, float metres) {
        SceneObject* turret = nullptr;
        for (SceneObject* e : engine_.scene()->findAllWithTag("Enemy")) {
            if (!turret && e->isActive() && e->name().find("Turret") != std::string::npos &&
                e->get<DamageController>()) {
                turret = e;
                continue;
            }
            e->setActive(false);
        }
        EXPECT_NE(turret, nullptr) << "the level has a turret";
        if (!turret) return nullptr;
        place(*turret, tank.position() + flatAhead(tank) * metres);
        if (auto* ai = turret->get<EnemyTankAI>()) ai->setEnabled(false);
        return turret;
    }

    /// Switches every enemy off but the first `count` that take damage (tanks and turrets), their
    /// guns and drives off; fewer when the level has fewer.
    std::vector<SceneObject*> stillEnemies(size_t count) {
        std::vector<SceneObject*> kept;
        for (SceneObject* e : engine_.scene()->findAllWithTag("Enemy")) {
            if (kept.size() < count && e->isActive() && e->get<DamageController>()) {
                kept.push_back(e);
                if (auto* ai = e->get<EnemyTankAI>()) ai->setEnabled(false);
                continue;
            }
            e->setActive(false);
        }
        return kept;
    }

    /// Puts `enemy` at `at`, as the level's loading would have.
    static void place(SceneObject& enemy, Vec3 at) {
        enemy.setActive(false);
        enemy.setPosition(at);
        enemy.setActive(true);
    }

    static Vec3 flatAhead(const SceneObject& o) {
        const Vec3 f = o.forward();
        return Vec3{f.x, 0, f.z}.normalized();
    }

    Engine engine_;
    std::shared_ptr<SceneFiles> files_;
    std::unique_ptr<InputSystem> input_;
    std::map<std::string, int> presses_;
    /// The steering of every drive the bot sent, in order.
    std::vector<float> steering_;
};

}  // namespace iron::testing_bot
