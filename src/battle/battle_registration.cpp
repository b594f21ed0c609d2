// Registration of every battle component, and the hooks the battle gives the tracked-vehicle
// controller.
#include "battle/battle.h"
#include "battle/battle_checks.h"
#include "battle/collision_detection.h"
#include "battle/end_point_action.h"
#include "battle/fade_in_out_script.h"
#include "battle/game_manager.h"
#include "battle/loading_controller.h"
#include "battle/objective_panel_controller.h"
#include "battle/panel_reveal.h"
#include "battle/panel_sound_check.h"
#include "battle/player_health_controller.h"
#include "battle/timer_controller.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/minimap/minimap.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "vehicle/vehicle_hooks.h"

namespace iron {

// Makes the battle's components known by name and ties the battle to the vehicle code through
// three hooks. The supporting modules are registered first, then the battle's own components, then
// the checks and hooks. Each hook looks up GameManager::instance when it fires, so one
// installation serves whichever manager is current, and does nothing to the battle without one.
// resetBattleState clears the instance references and puts the static values back, leaving
// registrations and hooks in place.
void registerBattleComponents() {
    // The modules whose components and media the battle's fields hold.
    registerUiComponents();
    registerAudioComponents();
    registerVisualComponents();
    registerAnimComponents();
    registerMinimapComponents();
    registerTracksComponents();

    // One line per component.
    registry().add<GameManager>("GameManager", &GameManager::describe);
    registry().add<TimerController>("TimerController", &TimerController::describe);
    registry().add<PlayerHealthController>("PlayerHealthController",
                                           &PlayerHealthController::describe);
    registry().add<FadeInOutScript>("FadeInOutScript", &FadeInOutScript::describe);
    registry().add<PanelSoundCheck>("PanelSoundCheck", &PanelSoundCheck::describe);
    registry().add<PanelReveal>("PanelReveal", &PanelReveal::describe);
    registry().add<CollisionDetection>("CollisionDetection", &CollisionDetection::describe);
    registry().add<EndPointAction>("EndPointAction", &EndPointAction::describe);
    registry().add<LoadingController>("LoadingController", &LoadingController::describe);
    registry().add<ObjectivePanelController>("ObjectivePanelController",
                                             &ObjectivePanelController::describe);

    registerBattleChecks();

    // The player's tank takes coins as the robot does; its gun's shot refills the fire button.
    tracks::setTriggerHook([](TrackDrive& vehicle, const TriggerEntry& entry) {
        GameManager* manager = GameManager::instance.get();
        // otherObject can be null, so it is tested before being dereferenced for TakeCoin.
        if (manager && entry.otherObject) manager->TakeCoin(vehicle.object(), *entry.otherObject);
    });
    tracks::setPlayerFiredHook([](TankGun&) {
        if (GameManager* manager = GameManager::instance.get()) manager->FireDisable();
    });
    // The result tells the vehicle code whether a battle was there to count the coin: true
    // whenever a manager exists, false without one.
    vehicle_hooks::setCoinTakenHook([](SceneObject& coin) {
        GameManager* manager = GameManager::instance.get();
        if (manager) manager->CountCoin(coin);
        return manager != nullptr;
    });
}

void resetBattleState() {
    // Dropping this reference leaves the three hooks without a manager to call until instance is
    // set again.
    GameManager::instance = nullptr;
    GameManager::FromGamePlay = false;
    TimerController::instance = nullptr;
    ObjectivePanelController::instance = nullptr;
    // The two values are reset together so that they agree; resetting one alone could leave them
    // apart.
    PlayerHealthController::PlayerHealth = 500;
    PlayerHealthController::StartHealth = 500;
    LoadingController::instance = nullptr;
}

}  // namespace iron
