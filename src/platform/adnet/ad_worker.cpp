// The simulated networks' worker thread: a timed queue whose events are posted to the main thread.
#include "platform/adnet/ad_worker.h"

#include <algorithm>

#include "platform/core/threads.h"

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
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(
            Task{std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay),
                 nextOrder_++, std::move(guarded)});
        if (backgroundThreads()) {
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            wake_.notify_one();
            return;
        }
        if (pumpQueued_) return;
        pumpQueued_ = true;
    }
    postPump();
}

void AdDelivery::postPump() {
    // One pump at a time goes round the main-thread queue, once a frame, until nothing waits;
    // it dies with the delivery.
    std::weak_ptr<int> life = life_;
    post_([this, life] {
        if (!life.expired()) pump();
    });
}

void AdDelivery::pump() {
    std::weak_ptr<int> life = life_;
    std::unique_lock lock(mutex_);
    pumpQueued_ = false;
    // On the main thread already: the due events run here, in the order the worker posts them.
    while (std::function<void()> event = takeDue(std::chrono::steady_clock::now())) {
        lock.unlock();
        event();
        if (life.expired()) return;  // the event closed (or destroyed) this delivery
        lock.lock();
    }
    if (tasks_.empty()) return;
    pumpQueued_ = true;
    lock.unlock();
    postPump();
}

std::function<void()> AdDelivery::takeDue(std::chrono::steady_clock::time_point now) {
    if (tasks_.empty()) return nullptr;
    auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next->due > now) return nullptr;
    std::function<void()> event = std::move(next->event);
    tasks_.erase(next);
    return event;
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
        std::function<void()> event = takeDue(std::chrono::steady_clock::now());
        if (!event) {
            // A copy: while this waits the lock is free, and a new task may move the vector.
            const auto due =
                std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
                    return a.due < b.due;
                })->due;
            wake_.wait_until(lock, due);
            continue;
        }
        lock.unlock();
        post_(std::move(event));
        lock.lock();
    }
}

}  // namespace iron
