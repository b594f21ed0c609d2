// Counts heap allocations by replacing the global operator new: include it in exactly one file of
// a test or benchmark binary.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace iron::test {

/// Every operator new of the binary so far.
inline std::atomic<long> heapAllocations{0};
/// Called at each allocation when set (a benchmark printing where allocations are made).
inline void (*onAllocation)() = nullptr;

inline void* countedAllocation(std::size_t n) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (onAllocation) onAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace iron::test

void* operator new(std::size_t n) {
    return iron::test::countedAllocation(n);
}
void* operator new[](std::size_t n) {
    return iron::test::countedAllocation(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
