// Stored indices checked against the designer arrays they index ("LevelNo", "Equiped").
//
// The store can hold anything an outside tool wrote. A "LevelNo" or "Equiped" that would
// index outside a per-level or per-vehicle array gives the default instead (level 1, vehicle
// 0) and a warning line naming the key, the value and the array's size. Both read the key
// at the moment of the call (never cached). battle_indices.h keeps the battle's own pair.
#pragma once

#include <cstddef>

namespace iron {

/// "LevelNo" (default 1) minus 1, when it indexes an array of `arraySize` per-level entries;
/// otherwise 0 (level 1) with a warning.
int levelIndexFor(size_t arraySize);
/// "Equiped" (default 0), when it indexes an array of `arraySize` per-vehicle entries;
/// otherwise 0 (vehicle 0) with a warning.
int equippedIndexFor(size_t arraySize);

}  // namespace iron
