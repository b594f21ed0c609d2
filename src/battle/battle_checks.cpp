// The battle's checks of designer data for `ironshift check`.
#include "battle/battle_checks.h"

#include <string>

#include "battle/game_manager.h"
#include "battle/gameplay_checks.h"
#include "platform/data/data.h"
#include "platform/engine/scene_object.h"

namespace iron {

void registerBattleChecks() {
    // A battle scatters up to 43 coins, one a spawn point; fewer points place fewer coins.
    registerGameCheck("GameManager.CoinsPositions", [](GameCheckContext& c) {
        for (Component* comp : c.componentsOf("GameManager")) {
            const auto& gm = static_cast<const GameManager&>(*comp);
            const SceneObject* points = gm.CoinsPositions.get();
            if (points && points->childCount() < GameManager::kMostCoins)
                c.report(gm, "CoinsPositions",
                         "has " + std::to_string(points->childCount()) +
                             " coin spawn points, fewer than the " +
                             std::to_string(GameManager::kMostCoins) + " a battle may scatter");
        }
    });
    registerGameplayChecks();
}

}  // namespace iron
