// PairTable: what clearing, growing and trading places leave in the table.
#include "platform/physics/pair_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace iron::physics_detail {
namespace {

// Keys as the world makes them: two collider numbers, never 0.
uint64_t key(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

TEST(PairTable, ClearedAfterGrowingHoldsNothingAndTakesKeysAgain) {
    PairTable t;
    for (uint32_t i = 1; i <= 300; ++i) t.insert(key(i, i + 1), i);  // grows several times
    ASSERT_EQ(t.size(), 300u);
    EXPECT_EQ(*t.find(key(150, 151)), 150u);
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    for (uint32_t i = 1; i <= 300; ++i) ASSERT_FALSE(t.contains(key(i, i + 1))) << i;
    // A few keys in the big table: clearing them leaves it as empty as before.
    for (uint32_t i = 1; i <= 5; ++i) EXPECT_TRUE(t.insert(key(i, 7), i).second);
    EXPECT_FALSE(t.insert(key(3, 7), 99).second) << "a key already in keeps its value";
    EXPECT_EQ(*t.find(key(3, 7)), 3u);
    t.clear();
    for (uint32_t i = 1; i <= 5; ++i) EXPECT_FALSE(t.contains(key(i, 7)));
}

TEST(PairTable, TradingPlacesTakesTheKeysAlong) {
    PairTable now, before;
    for (uint32_t i = 1; i <= 100; ++i) before.insert(key(i, 1));
    now.insert(key(9, 9));
    now.swap(before);
    EXPECT_TRUE(before.contains(key(9, 9)));
    EXPECT_EQ(now.size(), 100u);
    before.clear();
    now.clear();
    EXPECT_FALSE(before.contains(key(9, 9)));
    for (uint32_t i = 1; i <= 100; ++i) EXPECT_FALSE(now.contains(key(i, 1))) << i;
    now.insert(key(2, 1));
    EXPECT_TRUE(now.contains(key(2, 1)));
    EXPECT_FALSE(now.contains(key(3, 1)));
}

}  // namespace
}  // namespace iron::physics_detail
