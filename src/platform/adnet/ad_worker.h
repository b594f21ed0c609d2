// AdDelivery: a simulated network's own thread, which times its work and hands events to the main
// thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/adnet/ad_types.h"

namespace iron {

/// The thread starts with the first event and is joined by `close` (or the destructor).
/// Events are delivered in the order they fall due, those due together in the order given.
/// Main thread: `after`, `close`. The worker only waits and posts. Where there are no worker
/// threads (the browser build) a pump on the main-thread queue runs the due events instead,
/// in the same order, once a frame.
class AdDelivery {
  public:
    explicit AdDelivery(MainThreadPost post);
    ~AdDelivery();
    AdDelivery(const AdDelivery&) = delete;
    AdDelivery& operator=(const AdDelivery&) = delete;

    /// After `seconds` of real time the network's thread posts `event` to the main thread,
    /// where it runs unless `close` has been called by then.
    void after(double seconds, std::function<void()> event);
    void now(std::function<void()> event) { after(0, std::move(event)); }
    /// Drops every event not yet run, on either side of the queue, and joins the thread.
    /// Safe to call twice.
    void close();
    bool isClosed() const { return closed_; }
    /// Events not yet posted to the main thread.
    size_t waiting() const;

  private:
    struct Task {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        std::function<void()> event;
    };
    void run();
    /// The earliest task due by `now` (ties in the order given), taken out; empty when none is.
    /// Lock held.
    std::function<void()> takeDue(std::chrono::steady_clock::time_point now);
    /// Without worker threads: the main loop runs due events from a pump on its queue.
    void postPump();
    void pump();

    MainThreadPost post_;
    std::shared_ptr<int> life_ =
        std::make_shared<int>(0);  // expires at close: posted events check it
    bool closed_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    bool pumpQueued_ = false;
    std::thread thread_;
};

}  // namespace iron
