// Test doubles of the four networks: the test sets readiness and fires every event itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adnet/ad_call_journal.h"
#include "platform/adnet/ad_networks.h"

namespace iron {

// The journal of calls (ad_call_journal.h) does not hold ids; each double keeps the last ones
// it was given.

class ScriptedBannerAd : public BannerAd {
  public:
    explicit ScriptedBannerAd(std::shared_ptr<AdCallJournal> journal)
        : journal_(std::move(journal)) {}
    void load(const AdRequest&) override;
    void show() override;
    void hide() override;
    void destroy() override;

    std::string adUnitId;
    int loads = 0;
    bool visible = true;
    bool destroyed = false;

  private:
    std::shared_ptr<AdCallJournal> journal_;
};

/// `loaded` is whatever the test says; the fire functions call the attached handlers at once.
class ScriptedInterstitialAd : public InterstitialAd {
  public:
    explicit ScriptedInterstitialAd(std::shared_ptr<AdCallJournal> journal)
        : journal_(std::move(journal)) {}
    void load(const AdRequest&) override;
    bool isLoaded() const override;
    void show() override;
    void destroy() override;

    void fireLoaded();
    void fireFailedToLoad(const std::string& message);
    void fireOpening();
    void fireClosed();
    void fireLeavingApplication();

    std::string adUnitId;
    bool loaded = false;
    int loads = 0;
    int shows = 0;  // shows while loaded
    bool destroyed = false;

  private:
    std::shared_ptr<AdCallJournal> journal_;
};

class ScriptedAdUnitNetwork : public AdUnitNetwork {
  public:
    explicit ScriptedAdUnitNetwork(
        std::shared_ptr<AdCallJournal> calls = std::make_shared<AdCallJournal>())
        : journal(std::move(calls)) {}
    void initialise(const std::string& id) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size,
                                           BannerPosition position) override;
    AdRequest buildRequest() override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;

    /// New interstitials start with this `loaded`.
    bool interstitialsLoadAtOnce = false;
    std::string appId;
    std::optional<BannerSize> bannerSize;
    std::optional<BannerPosition> bannerPosition;
    std::vector<std::shared_ptr<ScriptedBannerAd>> banners;
    std::vector<std::shared_ptr<ScriptedInterstitialAd>> interstitials;
    std::shared_ptr<AdCallJournal> journal;
};

class ScriptedPreloadNetwork : public PreloadNetwork {
  public:
    explicit ScriptedPreloadNetwork(
        std::shared_ptr<AdCallJournal> calls = std::make_shared<AdCallJournal>())
        : journal(std::move(calls)) {}
    void initialiseSdk() override;
    void preloadInterstitial() override;
    bool hasPreloadedInterstitial() const override;
    void showInterstitial() override;
    void loadRewardedVideo() override;
    bool isRewardedVideoReady() const override;
    void showRewardedVideo() override;

    bool interstitialReady = false;
    bool rewardedReady = false;
    int interstitialShows = 0;  // shows while ready
    int rewardedShows = 0;
    std::shared_ptr<AdCallJournal> journal;
};

class ScriptedCachedAdNetwork : public CachedAdNetwork {
  public:
    explicit ScriptedCachedAdNetwork(
        std::shared_ptr<AdCallJournal> calls = std::make_shared<AdCallJournal>())
        : journal(std::move(calls)) {}
    void setAutoCacheAds(bool on) override;
    void showInterstitial(const std::string& location) override;

    void fireInitialised(bool status);
    void fireFailedToLoad(const std::string& location, CachedAdError error);
    void fireDismissed(const std::string& location);
    void fireClosed(const std::string& location);
    void fireClicked(const std::string& location);
    void fireCached(const std::string& location);

    bool autoCache = false;
    std::vector<std::string> shownAt;  // the location of each show
    std::shared_ptr<AdCallJournal> journal;
};

/// A show with a result handler waits until the test calls `finishShow`.
class ScriptedVideoNetwork : public VideoNetwork {
  public:
    explicit ScriptedVideoNetwork(
        std::shared_ptr<AdCallJournal> calls = std::make_shared<AdCallJournal>())
        : journal(std::move(calls)) {}
    void initialise(const std::string& id) override;
    bool isReady() const override;
    void show() override;
    void show(const std::string& placement, ShowResultHandler onResult) override;

    bool hasPendingShow() const { return bool(pending_); }
    /// Calls the waiting result handler with `result`; false when no show waits.
    bool finishShow(ShowResult result);

    bool ready = false;
    std::string gameId;
    int shows = 0;                        // shows without result while ready
    std::vector<std::string> placements;  // the placement of each show with a result
    std::shared_ptr<AdCallJournal> journal;

  private:
    ShowResultHandler pending_;
};

/// One double of each kind sharing one journal.
struct ScriptedAdNetworks {
    ScriptedAdNetworks();
    std::shared_ptr<AdCallJournal> journal;
    std::shared_ptr<ScriptedAdUnitNetwork> adUnits;
    std::shared_ptr<ScriptedPreloadNetwork> preload;
    std::shared_ptr<ScriptedCachedAdNetwork> cached;
    std::shared_ptr<ScriptedVideoNetwork> video;
};

}  // namespace iron
