// PairTable: collider pairs mapped to small numbers in one flat table that keeps its storage.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace iron::physics_detail {

/// Open addressing over non-zero 64-bit keys (WorldImpl::pairKey never makes 0). Clearing keeps
/// the storage, so a step that meets as many pairs as the one before allocates nothing, and
/// empties only the slots in use: a table grown during a busy moment costs a quiet step no more
/// than the pairs it holds.
class PairTable {
  public:
    /// The value stored under `key`, inserting `value` first when the key is new; the flag
    /// says whether it was new.
    std::pair<uint32_t*, bool> insert(uint64_t key, uint32_t value = 0) {
        if ((count_ + 1) * 2 > keys_.size()) grow();
        size_t i = slot(key);
        if (keys_[i] == key) return {&values_[i], false};
        keys_[i] = key;
        values_[i] = value;
        used_.push_back(uint32_t(i));
        ++count_;
        return {&values_[i], true};
    }
    const uint32_t* find(uint64_t key) const {
        if (count_ == 0) return nullptr;
        size_t i = slot(key);
        return keys_[i] == key ? &values_[i] : nullptr;
    }
    bool contains(uint64_t key) const { return find(key) != nullptr; }
    size_t size() const { return count_; }
    void clear() {
        for (uint32_t i : used_) keys_[i] = 0;
        used_.clear();
        count_ = 0;
    }
    void swap(PairTable& other) noexcept {
        keys_.swap(other.keys_);
        values_.swap(other.values_);
        used_.swap(other.used_);
        std::swap(count_, other.count_);
    }

  private:
    // The slot holding `key`, or the empty one where it would go.
    size_t slot(uint64_t key) const {
        const size_t mask = keys_.size() - 1;
        size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<uint64_t> oldKeys = std::move(keys_);
        std::vector<uint32_t> oldValues = std::move(values_);
        const size_t size = oldKeys.empty() ? 64 : oldKeys.size() * 2;
        keys_.assign(size, 0);
        values_.assign(size, 0);
        used_.clear();
        used_.reserve(size / 2);  // a table holds at most half its slots
        count_ = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != 0) insert(oldKeys[i], oldValues[i]);
    }

    std::vector<uint64_t> keys_;
    std::vector<uint32_t> values_;
    std::vector<uint32_t> used_;  // the slots holding a key
    size_t count_ = 0;
};

}  // namespace iron::physics_detail
