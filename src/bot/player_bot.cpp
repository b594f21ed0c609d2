// PlayerBot: the frame's look at the screen, and doing and passing on what it decides.
#include "bot/player_bot.h"

#include "bot/screen.h"
#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"

namespace iron {

namespace {

/// Frames a person looks at a new screen before tapping (a fifth of a second).
constexpr int kLookFrames = 12;

}  // namespace

PlayerBot::PlayerBot(BotGoal goal, ActionSink onAction)
    : goal_(goal), onAction_(std::move(onAction)) {}

void PlayerBot::poll(InputContext& input) {
    Scene* scene = input.scene();
    if (scene && !done_) {
        if (scene->name() != lastScene_) {
            lastScene_ = scene->name();
            nextTapFrame_ = frame_ + kLookFrames;
            resetBattle();
        }
        if (scene->name() == "GamePlay") {
            battleStarted_ = true;
            battle(*scene, input);
        } else if (scene->name() == "MainMenuNew") {
            menu(*scene, input);
        }
    }
    ++frame_;
}

void PlayerBot::act(const BotAction& action, InputContext& input) {
    applyAction(action, input);
    if (onAction_) onAction_(action);
}

bool PlayerBot::tap(Scene& scene, InputContext& input, const std::string& name) {
    if (frame_ < nextTapFrame_) return true;  // still looking; counts as on its way
    Button* b = screen::button(scene, name);
    if (!b) return false;
    std::optional<Vec2> at = screen::tapPoint(scene, *b);
    if (!at) {
        complain("the button " + b->object().path() + " is up but something covers its centre");
        return false;
    }
    act(BotAction::press(*at, name), input);
    nextTapFrame_ = frame_ + kLookFrames;
    return true;
}

void PlayerBot::complain(const std::string& what) {
    if (trouble_ == what) return;
    trouble_ = what;
    log::warning("bot: " + what);
}

}  // namespace iron
