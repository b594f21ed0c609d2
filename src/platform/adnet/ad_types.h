// The values that pass between the game and the ad networks: requests, event arguments, outcomes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace iron {

/// Hands work to the main thread; a network calls it from its own thread.
using MainThreadPost = std::function<void(std::function<void()>)>;

/// Posts to the running engine's queue, through a poster that drops the work once that
/// engine is gone. Call on the main thread while an engine runs.
MainThreadPost enginePost();

/// A banner as wide as the screen, its height chosen by the network.
enum class BannerSize { Smart };
enum class BannerPosition { Top, Bottom };

/// One load of a banner or an interstitial. The game asks for nothing in particular: no
/// targeting, keywords or test devices.
struct AdRequest {};

/// The argument object of an interstitial's events; the game only writes its text form.
struct AdEventArgs {
    std::string text() const { return "EventArgs"; }
};

/// Why an interstitial did not load, in the network's words.
struct AdFailedToLoadArgs {
    std::string message;
};

/// How a video shown with a result handler ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult result);

/// Why the cached-ad network could not give an interstitial.
enum class CachedAdError { Internal, NoConnection, NoAdFound, NotStarted };
/// "Internal", "NoConnection", "NoAdFound", "NotStarted".
const char* cachedAdErrorName(CachedAdError error);

/// The location the game shows cached interstitials at.
inline constexpr const char* kDefaultLocation = "Default";
/// The video network's placement for videos that pay a reward.
inline constexpr const char* kRewardedVideoPlacement = "rewardedVideo";

/// The handler sets attached to an ad or a network; every set gets every event, as often
/// as it was attached. Main thread only.
template <class Events>
class HandlerList {
  public:
    int add(Events events) {
        list_.emplace_back(next_, std::move(events));
        return next_++;
    }
    void remove(int id) {
        std::erase_if(list_, [id](const auto& e) { return e.first == id; });
    }
    size_t size() const { return list_.size(); }
    /// Calls `fn` with each set; a handler may attach or remove sets meanwhile.
    template <class Fn>
    void forEach(Fn&& fn) const {
        const auto copy = list_;
        for (const auto& [id, events] : copy) fn(events);
    }

  private:
    std::vector<std::pair<int, Events>> list_;
    int next_ = 1;
};

}  // namespace iron
