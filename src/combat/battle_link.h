// The combat code's calls into the battle: pop-ups, kills, the wreck template, the player's health.
//
// Kept in one place so the rest of combat does not depend on how the battle reaches its manager.
#pragma once

namespace iron {

class SceneObject;

namespace battle_link {

/// What a hit's pop-up shows: −`damage` truncated toward zero (25.9 shows -25), kept within
/// the range of an int whatever the damage.
int popUpAmount(float damage);
/// A red pop-up through the battle's manager: the (negative) damage, or "Destroyed" for 0.
/// Without a manager in the scene it writes a warning line instead.
void enemyDamagePopUp(int damage);
/// One more enemy destroyed, counted by the battle's manager (a warning line without one).
void killsIncrement();
/// The battle's wreck template (GameManager::DeadReplacement), or null when there is none.
const SceneObject* deadReplacement();
/// The one health of the player's vehicle, shared by the tank and the robot form.
float& playerHealth();
/// The health the player's vehicle started the battle with.
float playerStartHealth();

}  // namespace battle_link
}  // namespace iron
