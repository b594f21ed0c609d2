// The random source: closed ranges, and the same numbers for the same seed.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

namespace iron {
namespace {

TEST(Random, WholeNumbersCoverTheClosedRange) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(30, 43);
        ASSERT_GE(v, 30);
        ASSERT_LE(v, 43);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 14u);  // both ends are reached
    EXPECT_EQ(r.range(5, 5), 5);
}

TEST(Random, SameSeedSameNumbers) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
        EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
    }
}

TEST(Random, FloatsStayInTheClosedRange) {
    Random r(3);
    for (int i = 0; i < 1000; ++i) {
        float v = r.range(5.0f, 8.0f);
        ASSERT_GE(v, 5.0f);
        ASSERT_LE(v, 8.0f);
    }
}

}  // namespace
}  // namespace iron
