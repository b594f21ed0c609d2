// The level index and the vehicle index of the running battle: checked once, used by everyone.
//
// The battle manager chooses them when the battle scene comes up, before any component's
// activation: "LevelNo" checked against the levels every per-level array covers, "Equiped"
// against the vehicles it can place (stored_index.h says what an outside value becomes). From
// then on the vehicle placed, the transformer's forms, the robot's colours, the enemies' target,
// the damage multiplier, the kill target, the countdown, the save zone and the unlock all use
// the same pair. A scene without a battle manager (a test, a tool) has no chosen pair: each
// reader then checks the stored value against its own array, as before.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/engine/scene.h"

namespace iron {

class BattleIndices : public SceneService {
  public:
    explicit BattleIndices(Scene&) {}

    /// Reads and checks both stored indices now; later calls choose again (a restarted set-up).
    void choose(size_t levels, size_t vehicles);
    bool chosen() const { return level_.has_value(); }
    /// The battle's level index when it indexes `arraySize` entries; otherwise the stored
    /// "LevelNo" checked against `arraySize` (a warning names what was used).
    int level(size_t arraySize) const;
    /// The same for the vehicle index and "Equiped".
    int vehicle(size_t arraySize) const;

  private:
    std::optional<int> level_;
    std::optional<int> vehicle_;
};

/// The battle's indices in `scene` for an array of `arraySize` (the stored values checked
/// against it when the scene has no battle, or no scene is given).
int battleLevelIndex(Scene* scene, size_t arraySize);
int battleVehicleIndex(Scene* scene, size_t arraySize);

}  // namespace iron
