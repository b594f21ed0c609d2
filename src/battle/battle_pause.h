// Pausing and resuming a battle, and leaving it, for GameManager's buttons.
#pragma once

namespace iron {

class GameManager;

namespace battle_pause {

/// The vehicle's sounds off, the game frozen, the click, the pause panel, an interstitial.
void pause(GameManager& gm);
/// The game running again, the click, the vehicle's sounds on, the pause panel gone.
void resume(GameManager& gm);

}  // namespace battle_pause
}  // namespace iron
