// The block pool: blocks given back are taken again, and blocks in use never share a byte.
#include "platform/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace iron {
namespace {

TEST(BlockPool, AGivenBackBlockIsTakenAgainForAnySizeOfItsClass) {
    if (!block_pool::reuses()) GTEST_SKIP() << "the sanitizer build hands every block to the heap";
    void* a = block_pool::take(40);
    const block_pool::Held before = block_pool::held();
    block_pool::giveBack(a, 40);
    EXPECT_EQ(block_pool::held().blocks, before.blocks + 1);
    void* b = block_pool::take(48);  // 33 to 48 bytes share a class
    EXPECT_EQ(b, a);
    void* c = block_pool::take(56);  // the next class: a block of its own
    EXPECT_NE(c, a);
    block_pool::giveBack(b, 48);
    block_pool::giveBack(c, 56);
}

TEST(BlockPool, BlocksInUseNeverOverlapAndAreAlignedForAnyType) {
    // Sizes across the classes, the largest pooled one and one beyond, taken in turns so that
    // slabs run dry and refill along the way.
    const std::vector<size_t> sizes = {1, 16, 17, 24, 64, 100, 216, 1000, 2048, 2049, 5000};
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (int round = 0; round < 300; ++round)
        for (size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(block_pool::take(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            std::memset(p, int(blocks.size() % 251), size);
            blocks.emplace_back(p, size);
        }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [p, size] = blocks[i];
        for (size_t k = 0; k < size; ++k)
            ASSERT_EQ(p[k], (unsigned char)(i % 251)) << "block " << i << " was overwritten";
    }
    for (auto [p, size] : blocks) block_pool::giveBack(p, size);
}

}  // namespace
}  // namespace iron
