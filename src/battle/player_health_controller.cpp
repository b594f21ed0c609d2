// PlayerHealthController: the battle's first frame gives the player the designer's health.
#include "battle/player_health_controller.h"

namespace iron {

void PlayerHealthController::onFirstFrame() {
    PlayerHealth = Health;
    StartHealth = Health;
}

void PlayerHealthController::describe(TypeBuilder<PlayerHealthController>& t) {
    t.field("Health", &PlayerHealthController::Health);
}

}  // namespace iron
