// The block pool's lists: one per size class, filled from slabs, shared by all threads.
#include "platform/core/block_pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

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

// Size classes of 16 bytes up to 2 KiB; a larger block goes straight to the heap. A class that
// runs dry takes a whole slab from the heap, as large as all it took before (within bounds), so
// that a battle whose working set grows a little (one more wreck, one more effect) finds room
// left in the slab its scene's load began.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 128;
constexpr std::size_t kFirstSlabBytes = 16 * 1024;
constexpr std::size_t kLargestSlabBytes = 1024 * 1024;
constexpr std::size_t kLine = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    // One lock for all: scenes are built on the loader's worker and freed on the main thread,
    // and a block freed on one thread is reused on the other.
    std::mutex lock;
    std::array<FreeBlock*, kClasses> first{};
    std::array<char*, kClasses> slabNext{};
    std::array<char*, kClasses> slabEnd{};
    std::array<std::size_t, kClasses> freeCount{};
    std::array<std::size_t, kClasses> slabBytes{};  // taken from the heap so far
};

// Never destroyed: an object freed late in the program's exit (by a static's destructor) still
// finds the pool. The slabs go with the process.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    Pool& p = pool();
    std::lock_guard hold(p.lock);
    if (FreeBlock* b = p.first[c]) {
        p.first[c] = b->next;
        --p.freeCount[c];
        return b;
    }
    const std::size_t blockBytes = (c + 1) * kGrain;
    if (p.slabEnd[c] - p.slabNext[c] < std::ptrdiff_t(blockBytes)) {
        const std::size_t bytes = std::clamp(p.slabBytes[c], kFirstSlabBytes, kLargestSlabBytes) /
                                  blockBytes * blockBytes;
        // Slabs start on a cache line, so a block of a multiple of 64 bytes (a routine's
        // frame, most often) spans as few lines as it can. Slabs are never freed.
        auto start = reinterpret_cast<std::uintptr_t>(::operator new(bytes + kLine));
        start = (start + kLine - 1) & ~std::uintptr_t(kLine - 1);
        p.slabNext[c] = reinterpret_cast<char*>(start);
        p.slabEnd[c] = p.slabNext[c] + bytes;
        p.slabBytes[c] += bytes;
    }
    void* b = p.slabNext[c];
    p.slabNext[c] += blockBytes;
    return b;
}

void giveBack(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    std::lock_guard hold(p.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.first[c];
    p.first[c] = b;
    ++p.freeCount[c];
}

bool reuses() {
    return kPooled;
}

Held held() {
    Held h;
    Pool& p = pool();
    std::lock_guard hold(p.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
        h.blocks += p.freeCount[c];
        h.bytes += p.freeCount[c] * (c + 1) * kGrain;
    }
    return h;
}

}  // namespace iron::block_pool
