// ScratchLists: working lists kept from call to call, safe for calls nested inside each other.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace iron {

/// A pool of lists that a function fills and reads during one call, so that a frame that calls
/// it again and again allocates nothing once the lists have grown to their working size.
/// Each `take` lends a list no other caller holds, so a call nested inside another (a handler
/// that presses a button, a switch-on that switches more objects on) gets a list of its own
/// and never overwrites the one its caller is reading. Main thread only, like the code that
/// uses it. The pool must outlive the lists it lends.
template <class T>
class ScratchLists {
  public:
    /// A lent list; it goes back to the pool, emptied, when the lease ends.
    class Lease {
      public:
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), list_(std::move(other.list_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_ && list_) pool_->giveBack(std::move(list_));
        }

        std::vector<T>& list() { return *list_; }
        const std::vector<T>& list() const { return *list_; }
        std::vector<T>* operator->() { return list_.get(); }
        const std::vector<T>* operator->() const { return list_.get(); }
        std::vector<T>& operator*() { return *list_; }
        const std::vector<T>& operator*() const { return *list_; }
        auto begin() const { return list_->begin(); }
        auto end() const { return list_->end(); }
        size_t size() const { return list_->size(); }
        bool empty() const { return list_->empty(); }
        const T& operator[](size_t i) const { return (*list_)[i]; }

      private:
        friend class ScratchLists;
        Lease(ScratchLists* pool, std::unique_ptr<std::vector<T>> list)
            : pool_(pool), list_(std::move(list)) {}
        ScratchLists* pool_;
        std::unique_ptr<std::vector<T>> list_;
    };

    /// Ready with lists for a call and a few calls nested in it, made when the pool is (at
    /// start-up for the pools of a file), so that a battle's first shot makes none.
    ScratchLists() {
        free_.reserve(kReadyLists * 2);
        for (size_t i = 0; i < kReadyLists; ++i) free_.push_back(newList());
    }

    /// An empty list, with the room it had when it was last given back.
    Lease take() {
        if (free_.empty()) return Lease(this, newList());
        std::unique_ptr<std::vector<T>> list = std::move(free_.back());
        free_.pop_back();
        return Lease(this, std::move(list));
    }

  private:
    static constexpr size_t kReadyLists = 3;
    static constexpr size_t kFirstRoom = 64;
    // A new list starts with room for what such lists usually hold (a vehicle's colliders, the
    // objects one switch turns on), so it seldom grows during play.
    static std::unique_ptr<std::vector<T>> newList() {
        auto list = std::make_unique<std::vector<T>>();
        list->reserve(kFirstRoom);
        return list;
    }
    void giveBack(std::unique_ptr<std::vector<T>> list) {
        list->clear();
        free_.push_back(std::move(list));
    }
    std::vector<std::unique_ptr<std::vector<T>>> free_;
};

}  // namespace iron
