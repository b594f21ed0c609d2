// The battle's floating pop-ups: a copy of the pop-up canvas with its label set, gone after 2 s.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace iron {

class GameManager;

/// Seconds a pop-up stays.
inline constexpr float kPopUpSeconds = 2.0f;
/// The coin pop-up's yellow.
inline constexpr Color kCoinYellow(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);

/// Sets `EnemyDamage` to `text` in `colour` and shows a copy of `OtherCanvas` for 2 s.
void showPopUp(GameManager& gm, const std::string& text, Color colour);

}  // namespace iron
