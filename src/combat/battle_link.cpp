// The combat code's calls into the battle module, through GameManager::instance.
#include "combat/battle_link.h"

#include "battle/game_manager.h"
#include "battle/player_health_controller.h"
#include "platform/core/log.h"

namespace iron::battle_link {

int popUpAmount(float damage) {
    // Damage is designer data times a stored multiplier; a wild value must not overflow.
    if (!(damage == damage)) return 0;
    if (damage >= 2147483647.0f) return -2147483647;
    if (damage <= -2147483647.0f) return 2147483647;
    return -int(damage);
}

void enemyDamagePopUp(int damage) {
    if (GameManager* gm = GameManager::instance.get()) {
        gm->EnemyDamagePopUp(damage);
        return;
    }
    log::warning("combat: no GameManager in the scene, so the pop-up of a hit is not shown");
}

void killsIncrement() {
    if (GameManager* gm = GameManager::instance.get()) {
        gm->KillsIncrement();
        return;
    }
    log::warning("combat: no GameManager in the scene, so a destroyed enemy is not counted");
}

const SceneObject* deadReplacement() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->DeadReplacement.get() : nullptr;
}

float& playerHealth() {
    return PlayerHealthController::PlayerHealth;
}

float playerStartHealth() {
    return PlayerHealthController::StartHealth;
}

}  // namespace iron::battle_link
