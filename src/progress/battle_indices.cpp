// The running battle's level and vehicle index, chosen once and checked for each array.
#include "progress/battle_indices.h"

#include <string>

#include "platform/core/log.h"
#include "progress/stored_index.h"

namespace iron {

namespace {

int within(const std::optional<int>& chosen, size_t arraySize, const char* what,
           int (*storedFor)(size_t)) {
    if (!chosen) return storedFor(arraySize);
    if (*chosen >= 0 && size_t(*chosen) < arraySize) return *chosen;
    // Only designer arrays of different lengths get here; `ironshift check` reports them.
    log::warning(std::string("the battle's ") + what + " " + std::to_string(*chosen) +
                 " is outside an array of " + std::to_string(arraySize) + "; using 0 there");
    return 0;
}

}  // namespace

void BattleIndices::choose(size_t levels, size_t vehicles) {
    level_ = levelIndexFor(levels);
    vehicle_ = equippedIndexFor(vehicles);
}

int BattleIndices::level(size_t arraySize) const {
    return within(level_, arraySize, "level index", &levelIndexFor);
}

int BattleIndices::vehicle(size_t arraySize) const {
    return within(vehicle_, arraySize, "vehicle index", &equippedIndexFor);
}

int battleLevelIndex(Scene* scene, size_t arraySize) {
    const BattleIndices* b = scene ? scene->findService<BattleIndices>() : nullptr;
    return b ? b->level(arraySize) : levelIndexFor(arraySize);
}

int battleVehicleIndex(Scene* scene, size_t arraySize) {
    const BattleIndices* b = scene ? scene->findService<BattleIndices>() : nullptr;
    return b ? b->vehicle(arraySize) : equippedIndexFor(arraySize);
}

}  // namespace iron
