// The combat code's calls into the player-vehicle module: the forms to chase, the robot's controls.
#pragma once

#include "platform/engine/handle.h"

namespace iron {

class SceneObject;

namespace vehicle_link {

/// The equipped vehicle's two forms as the transformer lists them: [0] tank, [1] robot.
struct PlayerForms {
    ObjectRef tank;
    ObjectRef robot;
};

/// The forms of the battle's vehicle (progress/battle_indices.h). False, with both empty, when
/// the scene has no transformer.
bool playerForms(PlayerForms& out);
/// The form that is out: 0 tank, 1 robot (Transformer::PlayerIndex).
int playerIndex();
/// Switches off the robot's walker controls on `object`; false when it carries none.
bool switchOffRobotControls(SceneObject& object);

}  // namespace vehicle_link
}  // namespace iron
