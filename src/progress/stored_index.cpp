// Stored indices checked against their arrays: out of range gives the default with a warning.
#include "progress/stored_index.h"

#include <string>

#include "platform/core/log.h"
#include "progress/saved_progress.h"

namespace iron {

namespace {

int checkedIndex(std::string_view key, int32_t stored, int32_t index, size_t arraySize,
                 const char* fallback) {
    if (index >= 0 && size_t(index) < arraySize) return index;
    log::warning("stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                 " is outside the " + std::to_string(arraySize) + " entries it indexes; using " +
                 fallback);
    return 0;
}

}  // namespace

int levelIndexFor(size_t arraySize) {
    const int32_t stored = progress::levelNo();
    // Subtract in 64 bits: the lowest 32-bit value must not wrap round to a valid index.
    const int64_t index = int64_t(stored) - 1;
    return checkedIndex(keys::LevelNo.name, stored, index < 0 ? -1 : int32_t(index), arraySize,
                        "level 1");
}

int equippedIndexFor(size_t arraySize) {
    const int32_t stored = progress::equipped();
    return checkedIndex(keys::Equiped.name, stored, stored, arraySize, "vehicle 0");
}

}  // namespace iron
