// EnemySpawner: copies an enemy template onto every active point under the spawner at level start.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"

namespace iron {

class EnemySpawner : public Component {
  public:
    /// Copies of a template of this name get a fire delay of their own.
    static constexpr const char* kRandomDelayTemplate = "Tank001";
    static constexpr float kMinFireDelay = 5.0f;
    static constexpr float kMaxFireDelay = 8.0f;

    /// The spawner's own node first, then every active descendant, depth first. Set by the code.
    std::vector<ObjectRef> SpawnPoints;
    /// The enemy to copy.
    TemplateRef Enemy;
    /// The copy spawned last. Set by the code.
    ObjectRef temp;

    /// Fills SpawnPoints and copies `Enemy` at each point but the spawner's own (index 0),
    /// unparented. Copies of the template named "Tank001" get an EnemyTankAI fire delay drawn
    /// uniformly from 5 to 8 seconds, anew for each copy; others keep the designer's.
    void onFirstFrame() override;

    static void describe(TypeBuilder<EnemySpawner>& t);
};

}  // namespace iron
