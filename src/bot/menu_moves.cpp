// PlayerBot in the menu: environment, garage, level screen, loading screen, and the way back.
#include <string>

#include "battle/loading_controller.h"
#include "bot/player_bot.h"
#include "bot/screen.h"
#include "menus/level_selection_controller.h"
#include "menus/vehicle_selection_controller.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"

namespace iron {

namespace {

const char* environmentButton(int mode) {
    switch (mode) {
        case 2:
            return "industrial";
        case 3:
            return "snow";
        default:
            return "desert";
    }
}

template <class T>
T* findComponent(Scene& scene) {
    T* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (!found) found = o.get<T>();
    });
    return found;
}

}  // namespace

void PlayerBot::menu(Scene& scene, InputContext& input) {
    if (goal_.idle) return;
    if (battleOver_) {
        // Back from the battle: on the level screen after a win or a loss by health, at the
        // main panel after the splash when the time ran out.
        auto* ls = findComponent<LevelSelectionController>(scene);
        if ((ls && ls->object().isActive()) || screen::button(scene, "play")) done_ = true;
        return;
    }
    if (screen::button(scene, "StartToContinueBtn")) {
        tap(scene, input, "StartToContinueBtn");
        return;
    }
    if (LoadingController* loading = LoadingController::instance.get();
        loading && screen::shown(loading->LoadingImage.get()))
        return;  // the bar fills; the continue button comes up when the battle is ready
    if (screen::button(scene, "play")) {
        tap(scene, input, "play");
        return;
    }
    if (screen::button(scene, environmentButton(goal_.mode))) {
        tap(scene, input, environmentButton(goal_.mode));
        return;
    }
    if (screen::button(scene, "backmm")) {
        garage(scene, input);
        return;
    }
    levelScreen(scene, input);
}

bool PlayerBot::garage(Scene& scene, InputContext& input) {
    if (screen::button(scene, "yes")) return tap(scene, input, "yes");
    if (screen::button(scene, "back")) {
        complain("the garage says the wallets do not cover vehicle " +
                 std::to_string(goal_.vehicle));
        return false;
    }
    // Page to the vehicle wanted, as a person would: the model on the turntable tells.
    auto* g = findComponent<VehicleSelectionController>(scene);
    int shownVehicle = -1;
    if (g)
        for (size_t i = 0; i < g->Tanks.size(); ++i)
            if (screen::shown(g->Tanks[i].get())) shownVehicle = int(i);
    if (shownVehicle != goal_.vehicle) {
        if (garageSteps_ > 64) {
            complain("the garage never shows vehicle " + std::to_string(goal_.vehicle));
            return false;
        }
        if (frame_ >= nextTapFrame_) ++garageSteps_;
        return tap(scene, input, "next");
    }
    if (screen::button(scene, "select")) return tap(scene, input, "select");
    if (screen::button(scene, "buy")) return tap(scene, input, "buy");
    complain("the garage shows neither \"select\" nor \"buy\"");
    return false;
}

bool PlayerBot::levelScreen(Scene& scene, InputContext& input) {
    auto* ls = findComponent<LevelSelectionController>(scene);
    if (!ls || !ls->object().isActive()) return false;
    const std::string levelButton = "Level" + std::to_string(goal_.level);
    if (!levelChosen_) {
        if (screen::button(scene, levelButton)) {
            if (frame_ >= nextTapFrame_) levelChosen_ = true;
            return tap(scene, input, levelButton);
        }
        // The level is on the other page.
        if (screen::button(scene, "RightBtn")) return tap(scene, input, "RightBtn");
        if (screen::button(scene, "LeftBtn")) return tap(scene, input, "LeftBtn");
        complain("the level screen shows no button " + levelButton);
        return false;
    }
    if (screen::button(scene, "select")) return tap(scene, input, "select");
    return false;
}

}  // namespace iron
