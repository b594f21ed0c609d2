// The four kinds of ad network the game talks to, each as an interface with exactly its operations.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/ad_types.h"

namespace iron {

class InterstitialAd;

// Every operation is called on the main thread and returns at once; loading and showing
// finish in the background, and every event or result reaches the game later, on the main
// thread, through its queue. No event of an ad or network arrives after it is destroyed.

// ---- the ad-unit network: banner and interstitial objects made per ad unit

/// A banner kept for the life of the process; loads, shows and hides in place.
class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Takes the banner off the screen for good; it does nothing afterwards.
    virtual void destroy() = 0;
};

struct InterstitialEvents {
    std::function<void(InterstitialAd& sender, const AdEventArgs&)> loaded;
    std::function<void(InterstitialAd& sender, const AdFailedToLoadArgs&)> failedToLoad;
    std::function<void(InterstitialAd& sender, const AdEventArgs&)> opening;
    std::function<void(InterstitialAd& sender, const AdEventArgs&)> closed;
    std::function<void(InterstitialAd& sender, const AdEventArgs&)> leavingApplication;
};

/// A full-screen ad of one ad unit; one load gives one show.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    /// It can be shown now.
    virtual bool isLoaded() const = 0;
    /// Shows it when loaded; otherwise nothing happens.
    virtual void show() = 0;
    /// Ends it: no events afterwards, its background work is finished.
    virtual void destroy() = 0;

    /// Attaches a set of handlers; attaching twice means every event is heard twice.
    int addHandlers(InterstitialEvents events) { return handlers_.add(std::move(events)); }
    void removeHandlers(int id) { handlers_.remove(id); }
    size_t handlerSets() const { return handlers_.size(); }

  protected:
    HandlerList<InterstitialEvents> handlers_;
};

class AdUnitNetwork {
  public:
    virtual ~AdUnitNetwork() = default;
    virtual void initialise(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size,
                                                   BannerPosition position) = 0;
    /// A fresh request for one load.
    virtual AdRequest buildRequest() = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
};

// ---- the preload network: an interstitial and a rewarded video kept ready at its default zone

class PreloadNetwork {
  public:
    virtual ~PreloadNetwork() = default;
    /// Starts the network with the key it was made with; calling it again is harmless.
    virtual void initialiseSdk() = 0;
    virtual void preloadInterstitial() = 0;
    virtual bool hasPreloadedInterstitial() const = 0;
    virtual void showInterstitial() = 0;
    virtual void loadRewardedVideo() = 0;
    virtual bool isRewardedVideoReady() const = 0;
    virtual void showRewardedVideo() = 0;
};

// ---- the cached-ad network: keeps an interstitial cached by itself, shows it at a location

struct CachedAdEvents {
    std::function<void(bool status)> initialised;
    std::function<void(const std::string& location, CachedAdError error)> failedToLoadInterstitial;
    std::function<void(const std::string& location)> interstitialDismissed;
    std::function<void(const std::string& location)> interstitialClosed;
    std::function<void(const std::string& location)> interstitialClicked;
    std::function<void(const std::string& location)> interstitialCached;
};

/// Starts itself (with its application id and signature) when it is made and reports that
/// through `initialised`.
class CachedAdNetwork {
  public:
    virtual ~CachedAdNetwork() = default;
    virtual void setAutoCacheAds(bool on) = 0;
    virtual void showInterstitial(const std::string& location) = 0;

    /// Attaches a set of handlers; attaching twice means every event is heard twice.
    int addHandlers(CachedAdEvents events) { return handlers_.add(std::move(events)); }
    void removeHandlers(int id) { handlers_.remove(id); }
    size_t handlerSets() const { return handlers_.size(); }

  protected:
    HandlerList<CachedAdEvents> handlers_;
};

// ---- the video network: videos at a default placement, and shows that report how they ended

using ShowResultHandler = std::function<void(ShowResult)>;

class VideoNetwork {
  public:
    virtual ~VideoNetwork() = default;
    /// Starts the network and its loading of videos; calling it again is harmless and asks
    /// for a new video when none is ready.
    virtual void initialise(const std::string& gameId) = 0;
    /// A video can be shown now at the default placement.
    virtual bool isReady() const = 0;
    /// Shows a video at the default placement when one is ready; no result.
    virtual void show() = 0;
    /// Shows a video at `placement`; `onResult` is called exactly once, with Failed when no
    /// video could be shown.
    virtual void show(const std::string& placement, ShowResultHandler onResult) = 0;
};

}  // namespace iron
