// A headless battle for the benchmarks: the game's scene on the densest level, played by the
// bot or left to nobody at the controls, one frame at a time.
#pragma once

#include <memory>

#include "app/game_setup.h"
#include "battle/game_manager.h"
#include "bot/bot.h"
#include "platform/core/random.h"
#include "platform/data/data.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"

namespace iron::bench {

/// The level with the most enemies, props and scenery.
constexpr int kDensestMode = 2;
constexpr int kDensestLevel = 3;

class Battle {
  public:
    /// Loads the battle scene; `bot` plays it, otherwise only objective panels are answered.
    explicit Battle(bool bot, int mode = kDensestMode, int level = kDensestLevel) {
        app::registerAllComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        PrefsStore::shared().write("Mode", mode);
        PrefsStore::shared().write("LevelNo", level);
        PrefsStore::shared().write("Equiped", 0);
        Random::shared().seed(1);
        EngineConfig config;
        config.nothingDraws = true;  // as in `ironshift sim`
        engine_ = std::make_unique<Engine>(config);
        files_ = installSceneFiles(IRON_ASSETS_DIR, *engine_);
        ads_.install();
        if (!engine_->loadNow("GamePlay")) return;
        input_ = std::make_unique<InputSystem>(*engine_);
        input_->add(std::make_unique<PlayerBot>(BotGoal{mode, level, 0, !bot}));
        scene_ = engine_->scene();
    }
    ~Battle() {
        input_.reset();
        engine_.reset();
    }

    bool loaded() const { return scene_ != nullptr; }
    Engine& engine() { return *engine_; }
    Scene& scene() { return *scene_; }
    /// One frame; false once the battle is over (won, lost or left).
    bool frame() {
        engine_->frame();
        ads_.tick();
        GameManager* gm = GameManager::instance.get();
        if (engine_->scene() != scene_ || (gm && gm->IsEntered)) {
            won_ = gm && gm->isGameComplete;
            return false;
        }
        return true;
    }
    bool won() const { return won_; }
    double gameSeconds() { return engine_->time().gameClock(); }

  private:
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<SceneFiles> files_;
    FrameClockAds ads_;
    std::unique_ptr<InputSystem> input_;
    Scene* scene_ = nullptr;
    bool won_ = false;
};

}  // namespace iron::bench
