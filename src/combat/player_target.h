// The player's two forms as an enemy chases them: entry 0 the tank, entry 1 the robot.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/handle.h"

namespace iron {

class SceneObject;

namespace player_target {

/// Overwrites entries 0 and 1 of `forms` (growing it to 2 when the designer sized it smaller)
/// with the equipped vehicle's tank and robot objects. Without a transformer in the scene it
/// writes an error line naming `owner` and leaves the entries empty.
void fill(std::vector<ObjectRef>& forms, std::string_view owner);
/// The entry that Transformer::PlayerIndex names, or null when there is none.
SceneObject* current(const std::vector<ObjectRef>& forms);

}  // namespace player_target
}  // namespace iron
