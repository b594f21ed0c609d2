// The block pool's lists: one per size class and thread, each holding a bounded number of bytes.
#include "platform/core/block_pool.h"

#include <array>

namespace iron::block_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer should see every block come and go
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Size classes of 16 bytes up to 2 KiB; a larger block goes straight to the heap. A list keeps
// at most this many bytes: enough for a battle's copies coming and going, while a whole scene
// freed at once hands most of its memory back to the heap.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 128;
constexpr std::size_t kBytesPerList = 128 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Trivial on purpose: no guard on each use, and no destructor, so that an object freed late in
// the program's exit (by a static's destructor) still finds its lists. What the lists hold goes
// with the thread.
struct Lists {
    std::array<FreeBlock*, kClasses> first;
    std::array<std::size_t, kClasses> bytes;
};
thread_local Lists lists{};

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = lists.first[c]) {
        lists.first[c] = b->next;
        lists.bytes[c] -= (c + 1) * kGrain;
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void giveBack(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size);
    const std::size_t blockBytes = (c + 1) * kGrain;
    if (!kPooled || c >= kClasses || lists.bytes[c] + blockBytes > kBytesPerList) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.first[c];
    lists.first[c] = b;
    lists.bytes[c] += blockBytes;
}

Held held() {
    Held h;
    for (std::size_t c = 0; c < kClasses; ++c) {
        h.bytes += lists.bytes[c];
        h.blocks += lists.bytes[c] / ((c + 1) * kGrain);
    }
    return h;
}

}  // namespace iron::block_pool
