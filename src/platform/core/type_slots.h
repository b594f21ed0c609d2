// TypeSlots: a small number for each C++ type, counted per family, so tables can be indexed by
// type.
#pragma once

#include <atomic>
#include <cstddef>

namespace iron {

/// `TypeSlots<Family>::of<T>()` is 0 for the first T asked for in that family, 1 for the next,
/// and so on; the same T always gets the same number. Cheaper than hashing a type's name, and
/// safe from any thread.
template <class Family>
class TypeSlots {
  public:
    template <class T>
    static size_t of() {
        static const size_t slot = next();
        return slot;
    }

  private:
    static size_t next() {
        static std::atomic<size_t> count{0};
        return count.fetch_add(1, std::memory_order_relaxed);
    }
};

}  // namespace iron
