// The simulated networks' worker thread: a timed queue whose events are posted to the main thread.
#include "platform/adnet/ad_worker.h"

#include <algorithm>

namespace iron {

AdDelivery::AdDelivery(MainThreadPost post) : post_(std::move(post)) {}

AdDelivery::~AdDelivery() {
    close();
}

void AdDelivery::after(double seconds, std::function<void()> event) {
    if (closed_ || !event) return;
    const auto delay = std::chrono::duration<double>(std::max(0.0, seconds));
    std::weak_ptr<int> life = life_;
    // The main thread runs this; an event of a closed (destroyed) ad is dropped there.
    auto guarded = [life, event = std::move(event)] {
        if (!life.expired()) event();
    };
    std::lock_guard lock(mutex_);
    tasks_.push_back(
        Task{std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay),
             nextOrder_++, std::move(guarded)});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void AdDelivery::close() {
    if (closed_) return;
    closed_ = true;
    life_.reset();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

size_t AdDelivery::waiting() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void AdDelivery::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next =
            std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next->due > std::chrono::steady_clock::now()) {
            // A copy: while this waits the lock is free, and a new task may move the vector.
            const auto due = next->due;
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> event = std::move(next->event);
        tasks_.erase(next);
        lock.unlock();
        post_(std::move(event));
        lock.lock();
    }
}

}  // namespace iron
