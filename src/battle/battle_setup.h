// The battle's set-up, done for GameManager: the levels its arrays cover, the equipped vehicle
// placed, the environment switched on, the coins scattered.
#pragma once

#include <cstddef>

namespace iron {

class GameManager;

namespace battle_setup {

/// Count of levels the designer arrays of environment `mode` all cover (the kill targets and
/// countdowns, and that environment's poses, level content and save zones).
size_t levelCount(const GameManager& gm, int mode);
/// `Trucks[vehicle]` at the level's start pose, switched on, followed by the chase camera, the
/// dashboard and the minimap. Throws MissingReference when that entry is empty.
void placeVehicle(GameManager& gm, int vehicle, int mode);
/// The level content, scenery, snow objects and sky of environment `mode` (1 to 3; any other
/// switches nothing on).
void showEnvironment(GameManager& gm, int mode);
/// Copies of `Coin` on the first 30 to 43 spawn points (fewer when there are fewer points).
void scatterCoins(GameManager& gm);

}  // namespace battle_setup
}  // namespace iron
