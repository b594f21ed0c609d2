// Working lists kept from call to call, and the allocation-free stable sort of short lists.
#include "platform/core/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/pointer_map.h"
#include "platform/core/small_sort.h"

namespace iron {
namespace {

TEST(ScratchLists, NestedCallsGetTheirOwnListsAndGivenBackListsKeepTheirRoom) {
    ScratchLists<int> pool;
    const int* firstBuffer = nullptr;
    {
        auto outer = pool.take();
        outer->assign({1, 2, 3});
        firstBuffer = outer->data();
        {
            // A call made while the outer list is being read fills a list of its own.
            auto inner = pool.take();
            EXPECT_TRUE(inner.empty());
            inner->assign(100, 7);
        }
        auto again = pool.take();  // the inner list, given back
        EXPECT_TRUE(again.empty());
        EXPECT_GE(again->capacity(), 100u);
        EXPECT_EQ(outer.list(), (std::vector<int>{1, 2, 3}));
    }
    // Given back in turn: the next take reuses a list, empty, without a new buffer.
    auto reused = pool.take();
    EXPECT_TRUE(reused.empty());
    EXPECT_EQ(reused->data(), firstBuffer) << "the last list given back, with its buffer";

    // A lease moved out of a function still goes back once.
    auto lend = [&pool] {
        auto l = pool.take();
        l->push_back(9);
        return l;
    };
    {
        auto moved = lend();
        EXPECT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0], 9);
    }
    auto a = pool.take(), b = pool.take();
    EXPECT_NE(&a.list(), &b.list());
}

TEST(SmallStableSort, SortsAndKeepsEqualElementsInTheirOrder) {
    using Item = std::pair<int, std::string>;
    struct Case {
        std::vector<Item> in, out;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{{1, "a"}}, {{1, "a"}}},
        {{{2, "a"}, {1, "b"}, {2, "c"}, {0, "d"}, {1, "e"}},
         {{0, "d"}, {1, "b"}, {1, "e"}, {2, "a"}, {2, "c"}}},
        {{{3, "a"}, {2, "b"}, {1, "c"}}, {{1, "c"}, {2, "b"}, {3, "a"}}},
        {{{5, "a"}, {5, "b"}, {5, "c"}}, {{5, "a"}, {5, "b"}, {5, "c"}}},
    };
    for (const Case& c : cases) {
        std::vector<Item> v = c.in;
        smallStableSort(v.begin(), v.end(),
                        [](const Item& x, const Item& y) { return x.first < y.first; });
        EXPECT_EQ(v, c.out) << "from " << c.in.size() << " items";
    }
}

TEST(PointerMap, FindsWhatWasAddedThroughGrowthAndClears) {
    std::vector<int> keys(1000);
    PointerMap<const int*, int> map;
    for (int round = 0; round < 3; ++round) {
        // Each round adds a different number of keys, so the table grows and is reused.
        const size_t n = round == 1 ? 10 : keys.size();
        for (size_t i = 0; i < n; ++i) map[&keys[i]] = int(i) + round;
        map[&keys[0]] = -1;  // a second write keeps one entry
        ASSERT_EQ(map.size(), n);
        for (size_t i = 0; i < keys.size(); ++i) {
            auto it = map.find(&keys[i]);
            if (i >= n) {
                EXPECT_EQ(it, map.end()) << i;
                EXPECT_EQ(map.count(&keys[i]), 0u);
                continue;
            }
            ASSERT_NE(it, map.end()) << i;
            EXPECT_EQ(it->second, i == 0 ? -1 : int(i) + round);
        }
        size_t i = 0;
        for (const auto& [key, value] : map) EXPECT_EQ(key, &keys[i++]) << "in the order added";
        map.clear();
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(map.find(&keys[0]), map.end());
    }
}

}  // namespace
}  // namespace iron
