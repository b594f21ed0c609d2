// Helpers for the ad network tests: a main-thread queue the test drains itself, a recording
// presenter.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/ad_types.h"

namespace iron::test {

/// Stands in for the engine's queue: networks post into it from their threads, and the test
/// runs what arrived on its own (main) thread when it chooses.
class TestQueue {
  public:
    MainThreadPost post() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            work_.push_back(std::move(work));
            arrived_.notify_all();
        };
    }
    /// Waits (at most 5 s) until `count` pieces of work have arrived and not yet run.
    bool waitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return work_.size() >= count; });
    }
    /// Runs what has arrived, here and now; returns how many.
    size_t runAll() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            work.swap(work_);
        }
        for (auto& w : work) w();
        return work.size();
    }
    /// Waits for one piece of work and runs everything that is there.
    bool deliverNext() {
        if (!waitFor(1)) return false;
        runAll();
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::function<void()>> work_;
};

/// Remembers what it was asked to show and ends each full-screen ad as the test says.
class RecordingPresenter : public AdPresenter {
  public:
    void showFullScreen(AdFormat format, std::function<void(AdEnding)> ended) override {
        shown.push_back(adFormatName(format));
        if (ended) ended(ending);
    }
    void setBannerVisible(bool visible) override { bannerChanges.push_back(visible); }

    AdEnding ending = AdEnding::Closed;
    std::vector<std::string> shown;
    std::vector<bool> bannerChanges;
};

}  // namespace iron::test
