// Block pool: memory for objects made and dropped again and again, reused by size class.
//
// A battle copies bullets, wrecks and effects and removes them moments later; their objects,
// components, life tokens and lists come from here, so that once the pool holds a battle's
// working set a copy allocates nothing from the heap. Each thread has its own lists (a scene
// built on the loader's worker and freed on the main thread hands its blocks to the main
// thread's lists); each list keeps a bounded number of bytes, the rest goes back to the heap.
// Under the address sanitizer every block comes from the heap and goes back at once, so that
// it sees every use after free.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace iron {

namespace block_pool {
/// A block of at least `size` bytes, aligned for any ordinary type.
void* take(std::size_t size);
/// Hands back a block that take(`size`) gave.
void giveBack(void* block, std::size_t size) noexcept;
/// The blocks the calling thread keeps for reuse, and their bytes (for tests and benchmarks).
struct Held {
    std::size_t blocks = 0, bytes = 0;
};
Held held();
/// False under the address sanitizer, where every block comes from the heap and goes back.
bool reuses();
}  // namespace block_pool

/// A standard allocator over the block pool, for the lists of objects that copies make.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types need the heap");
        return static_cast<T*>(block_pool::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { block_pool::giveBack(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

/// A list in the block pool.
template <class T>
using PooledVector = std::vector<T, BlockAllocator<T>>;

/// A base that gives a class, and every class derived from it, storage from the block pool
/// (the size comes from the dynamic type through a virtual destructor). It adds no bytes.
struct PooledStorage {
    static void* operator new(std::size_t size) { return block_pool::take(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        block_pool::giveBack(p, size);
    }
    // An over-aligned type keeps the heap's aligned storage.
    static void* operator new(std::size_t size, std::align_val_t a) {
        return ::operator new(size, a);
    }
    // The unsized form: clang builds without sized deallocation have no sized aligned delete.
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
        ::operator delete(p, a);
    }
};

}  // namespace iron
