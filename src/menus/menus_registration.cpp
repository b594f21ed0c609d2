// Registration of the menu components, and the reset of the module's process-wide values.
#include "ads/ads.h"
#include "battle/battle.h"
#include "menus/level_selection_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/menus.h"
#include "menus/menus_checks.h"
#include "menus/settings_panel_controller.h"
#include "menus/vehicle_selection_controller.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/ui/ui.h"

namespace iron {

void registerMenusComponents() {
    // The modules whose components the menus hold or call.
    registerUiComponents();
    registerAudioComponents();
    registerAnimComponents();
    registerBattleComponents();
    registerAdsComponents();

    registry().add<MainMenuController>("MainMenuController", &MainMenuController::describe);
    registry().add<LevelSelectionController>("LevelSelectionController",
                                             &LevelSelectionController::describe);
    registry().add<VehicleSelectionController>("VehicleSelectionController",
                                               &VehicleSelectionController::describe);

    registry().add<SettingsPanelController>("SettingsPanelController",
                                            &SettingsPanelController::describe);

    registerMenusChecks();

    // A rewarded video paid: the main menu's wallet texts show it, when the menu is running.
    setRewardPaidHook([] {
        MainMenuController* menu = MainMenuController::instance.get();
        if (menu && menu->isActive()) menu->UpdateCashCoins();
    });
}

void resetMenusState() {
    MainMenuController::instance = nullptr;
    VehicleSelectionController::instance = nullptr;
}

}  // namespace iron
