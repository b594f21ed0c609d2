// Stored level and vehicle indices outside their arrays fall back to level 1 and vehicle 0.
#include "progress/stored_index.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

// Each case stores at most one value in a fresh in-memory preference store, asks for an index into
// an array of the given size, and checks both the index and whether a warning was logged. The key
// picks the function: "LevelNo" goes through levelIndexFor, where stored levels count from 1, and
// the other key through equippedIndexFor, where they count from 0. A key that was never written
// gives index 0 silently, while an unusable stored value gives index 0 with one warning.
struct IndexCase {
    const char* key;
    // When false, `stored` is ignored and the key stays absent, which must not warn.
    bool written;
    int32_t stored;
    size_t size;
    int index;
    bool warns;
};

class StoredIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(StoredIndex, InRangeOrTheDefaultWithAWarning) {
    const IndexCase& c = GetParam();
    PrefsStore::setShared(PrefsStore::inMemory());
    LogCapture log;
    if (c.written) PrefsStore::shared().write(c.key, c.stored);
    const bool level = std::string(c.key) == "LevelNo";
    EXPECT_EQ(level ? levelIndexFor(c.size) : equippedIndexFor(c.size), c.index);
    // The exact count also catches a lookup that warns twice.
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), c.warns ? 1u : 0u);
    if (c.warns) {
        EXPECT_TRUE(log.contains("\"" + std::string(c.key) + "\" " + std::to_string(c.stored)));
    }
}

// With size 10, a stored level of 10 gives the last index, 9, and 11 is already outside; with size
// 4, vehicle 3 is the last and 4 is outside. In the final case the array is empty, so even 0 is
// out of range: it warns, and the returned 0 names no element.
INSTANTIATE_TEST_SUITE_P(Values, StoredIndex,
                         testing::Values(IndexCase{"LevelNo", false, 0, 10, 0, false},
                                         IndexCase{"LevelNo", true, 1, 10, 0, false},
                                         IndexCase{"LevelNo", true, 10, 10, 9, false},
                                         IndexCase{"LevelNo", true, 11, 10, 0, true},
                                         IndexCase{"LevelNo", true, 0, 10, 0, true},
                                         IndexCase{"LevelNo", true, -4, 10, 0, true},
                                         IndexCase{"LevelNo", true, INT32_MIN, 10, 0, true},
                                         IndexCase{"LevelNo", true, INT32_MAX, 10, 0, true},
                                         IndexCase{"Equiped", false, 0, 4, 0, false},
                                         IndexCase{"Equiped", true, 3, 4, 3, false},
                                         IndexCase{"Equiped", true, 4, 4, 0, true},
                                         IndexCase{"Equiped", true, -1, 4, 0, true},
                                         IndexCase{"Equiped", true, 0, 0, 0, true}));

}  // namespace
}  // namespace iron
