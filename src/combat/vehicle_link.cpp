// The combat code's calls into the player-vehicle module, through Transformer::instance.
#include "combat/vehicle_link.h"

#include "platform/engine/scene_object.h"
#include "progress/battle_indices.h"
#include "vehicle/left_joystick_player_controller.h"
#include "vehicle/transformer.h"

namespace iron::vehicle_link {

// Reaches the player's vehicle for the combat code, reading the transformer afresh on each call
// and keeping nothing between calls.
bool playerForms(PlayerForms& out) {
    out = {};
    Transformer* t = Transformer::instance.get();
    if (!t) return false;
    if (!t->TankObject.empty())
        out.tank = t->TankObject[size_t(battleVehicleIndex(t->scene(), t->TankObject.size()))];
    // The index is asked for with this list's own size, since the tank and robot lists may differ
    // in length.
    if (!t->RobotObject.empty())
        out.robot = t->RobotObject[size_t(battleVehicleIndex(t->scene(), t->RobotObject.size()))];
    return true;
}

int playerIndex() {
    return Transformer::PlayerIndex;
}

bool switchOffRobotControls(SceneObject& object) {
    auto* controls = object.get<LeftJoystickPlayerController>();
    if (!controls) return false;
    // Disabled, not removed, so the component stays on the object.
    controls->setEnabled(false);
    return true;
}

}  // namespace iron::vehicle_link
