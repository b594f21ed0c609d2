// PlayerHealthController: the player's health, one shared value for tank and robot.
//
// `PlayerHealth` is process-wide: 500 until a battle's first frame sets it to `Health`, and
// it keeps its value across scene loads. The damage code lowers it; the battle manager tests
// it every frame tick.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace iron {

class PlayerHealthController : public Component {
  public:
    /// Health at the start of a battle (designer data).
    float Health = 500;
    /// The player's current health.
    static inline float PlayerHealth = 500;
    /// What the battle started with (its `Health`), for the armour's share; 500 before any.
    static inline float StartHealth = 500;

    void onFirstFrame() override;

    static void describe(TypeBuilder<PlayerHealthController>& t);
};

}  // namespace iron
