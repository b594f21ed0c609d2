// The coin pick-up of the robot form, through the battle manager.
#include "vehicle/battle_link.h"

#include "battle/game_manager.h"
#include "platform/engine/scene_object.h"

namespace iron {

void takeCoin(const Component& robot, SceneObject& coin) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) throw MissingReference(robot, "GameManager instance");
    coin.setActive(false);
    manager->CoinsCollected += 1;
    manager->CoinPickUp();
}

}  // namespace iron
