// PointerMap: a map from pointers to values that keeps its storage when it is cleared.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace iron {

/// For tables filled and dropped many times a frame (what a copy's originals became): unlike
/// std::unordered_map it allocates nothing once it has grown to its working size. Entries are
/// read in the order they were added.
template <class K, class V>
class PointerMap {
    static_assert(std::is_pointer_v<K>, "keys are pointers");

  public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    /// The value for `key`, added (value-initialised) when it is not there yet.
    V& operator[](K key) {
        if ((entries_.size() + 1) * 2 > slots_.size()) grow();
        size_t s = slotOf(key);
        if (slots_[s] == 0) {
            entries_.emplace_back(key, V{});
            slots_[s] = uint32_t(entries_.size());
        }
        return entries_[slots_[s] - 1].second;
    }
    const_iterator find(K key) const {
        if (entries_.empty()) return end();
        const uint32_t i = slots_[slotOf(key)];
        return i == 0 ? end() : entries_.begin() + std::ptrdiff_t(i - 1);
    }
    size_t count(K key) const { return find(key) == end() ? 0 : 1; }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// Empties the map and keeps its room.
    void clear() {
        if (entries_.empty()) return;
        entries_.clear();
        std::fill(slots_.begin(), slots_.end(), 0u);
    }

  private:
    // Open addressing with linear probing over a power-of-two table at most half full.
    size_t slotOf(K key) const {
        const size_t mask = slots_.size() - 1;
        size_t s =
            size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) >> 3) * 0x9E3779B97F4A7C15ull >>
                   20) &
            mask;
        while (slots_[s] != 0 && entries_[slots_[s] - 1].first != key) s = (s + 1) & mask;
        return s;
    }
    void grow() {
        slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0u);
        for (size_t i = 0; i < entries_.size(); ++i)
            slots_[slotOf(entries_[i].first)] = uint32_t(i + 1);
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;  // 0: empty, else the entry's index plus one
};

}  // namespace iron
