// The test doubles of the ad networks: a journal of calls and events fired on the test's word.
#include "platform/adnet/scripted_networks.h"

namespace iron {

// ---- banner and interstitial

void ScriptedBannerAd::load(const AdRequest&) {
    journal_->push_back("banner.load");
    ++loads;
}
void ScriptedBannerAd::show() {
    journal_->push_back("banner.show");
    visible = true;
}
void ScriptedBannerAd::hide() {
    journal_->push_back("banner.hide");
    visible = false;
}
void ScriptedBannerAd::destroy() {
    journal_->push_back("banner.destroy");
    destroyed = true;
    visible = false;
}

void ScriptedInterstitialAd::load(const AdRequest&) {
    journal_->push_back("interstitial.load");
    ++loads;
}
bool ScriptedInterstitialAd::isLoaded() const {
    journal_->push_back("interstitial.isLoaded");
    return loaded && !destroyed;
}
void ScriptedInterstitialAd::show() {
    journal_->push_back("interstitial.show");
    if (loaded && !destroyed) ++shows;
}
void ScriptedInterstitialAd::destroy() {
    journal_->push_back("interstitial.destroy");
    destroyed = true;
}
void ScriptedInterstitialAd::fireLoaded() {
    loaded = true;
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.loaded) e.loaded(*this, AdEventArgs{});
    });
}
void ScriptedInterstitialAd::fireFailedToLoad(const std::string& message) {
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.failedToLoad) e.failedToLoad(*this, AdFailedToLoadArgs{message});
    });
}
void ScriptedInterstitialAd::fireOpening() {
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.opening) e.opening(*this, AdEventArgs{});
    });
}
void ScriptedInterstitialAd::fireClosed() {
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.closed) e.closed(*this, AdEventArgs{});
    });
}
void ScriptedInterstitialAd::fireLeavingApplication() {
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.leavingApplication) e.leavingApplication(*this, AdEventArgs{});
    });
}

// ---- ad-unit network

void ScriptedAdUnitNetwork::initialise(const std::string& id) {
    journal->push_back("adUnits.initialise");
    appId = id;
}
std::shared_ptr<BannerAd> ScriptedAdUnitNetwork::createBanner(const std::string& adUnitId,
                                                              BannerSize size,
                                                              BannerPosition position) {
    journal->push_back("adUnits.createBanner");
    bannerSize = size;
    bannerPosition = position;
    auto b = std::make_shared<ScriptedBannerAd>(journal);
    b->adUnitId = adUnitId;
    banners.push_back(b);
    return b;
}
AdRequest ScriptedAdUnitNetwork::buildRequest() {
    journal->push_back("adUnits.buildRequest");
    return {};
}
std::shared_ptr<InterstitialAd> ScriptedAdUnitNetwork::createInterstitial(
    const std::string& adUnitId) {
    journal->push_back("adUnits.createInterstitial");
    auto i = std::make_shared<ScriptedInterstitialAd>(journal);
    i->adUnitId = adUnitId;
    i->loaded = interstitialsLoadAtOnce;
    interstitials.push_back(i);
    return i;
}

// ---- preload network

void ScriptedPreloadNetwork::initialiseSdk() {
    journal->push_back("preload.initialiseSdk");
}
void ScriptedPreloadNetwork::preloadInterstitial() {
    journal->push_back("preload.preloadInterstitial");
}
bool ScriptedPreloadNetwork::hasPreloadedInterstitial() const {
    journal->push_back("preload.hasPreloadedInterstitial");
    return interstitialReady;
}
void ScriptedPreloadNetwork::showInterstitial() {
    journal->push_back("preload.showInterstitial");
    if (interstitialReady) ++interstitialShows;
}
void ScriptedPreloadNetwork::loadRewardedVideo() {
    journal->push_back("preload.loadRewardedVideo");
}
bool ScriptedPreloadNetwork::isRewardedVideoReady() const {
    journal->push_back("preload.isRewardedVideoReady");
    return rewardedReady;
}
void ScriptedPreloadNetwork::showRewardedVideo() {
    journal->push_back("preload.showRewardedVideo");
    if (rewardedReady) ++rewardedShows;
}

// ---- cached-ad network

void ScriptedCachedAdNetwork::setAutoCacheAds(bool on) {
    journal->push_back(on ? "cached.setAutoCacheAds true" : "cached.setAutoCacheAds false");
    autoCache = on;
}
void ScriptedCachedAdNetwork::showInterstitial(const std::string& location) {
    journal->push_back("cached.showInterstitial " + location);
    shownAt.push_back(location);
}
void ScriptedCachedAdNetwork::fireInitialised(bool status) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.initialised) e.initialised(status);
    });
}
void ScriptedCachedAdNetwork::fireFailedToLoad(const std::string& location, CachedAdError error) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.failedToLoadInterstitial) e.failedToLoadInterstitial(location, error);
    });
}
void ScriptedCachedAdNetwork::fireDismissed(const std::string& location) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.interstitialDismissed) e.interstitialDismissed(location);
    });
}
void ScriptedCachedAdNetwork::fireClosed(const std::string& location) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.interstitialClosed) e.interstitialClosed(location);
    });
}
void ScriptedCachedAdNetwork::fireClicked(const std::string& location) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.interstitialClicked) e.interstitialClicked(location);
    });
}
void ScriptedCachedAdNetwork::fireCached(const std::string& location) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.interstitialCached) e.interstitialCached(location);
    });
}

// ---- video network

void ScriptedVideoNetwork::initialise(const std::string& id) {
    journal->push_back("video.initialise");
    gameId = id;
}
bool ScriptedVideoNetwork::isReady() const {
    journal->push_back("video.isReady");
    return ready;
}
void ScriptedVideoNetwork::show() {
    journal->push_back("video.show");
    if (ready) ++shows;
}
void ScriptedVideoNetwork::show(const std::string& placement, ShowResultHandler onResult) {
    journal->push_back("video.show " + placement);
    placements.push_back(placement);
    pending_ = std::move(onResult);
}
bool ScriptedVideoNetwork::finishShow(ShowResult result) {
    if (!pending_) return false;
    ShowResultHandler h = std::move(pending_);
    pending_ = nullptr;
    h(result);
    return true;
}

// ---- all four

ScriptedAdNetworks::ScriptedAdNetworks()
    : journal(std::make_shared<AdCallJournal>()),
      adUnits(std::make_shared<ScriptedAdUnitNetwork>(journal)),
      preload(std::make_shared<ScriptedPreloadNetwork>(journal)),
      cached(std::make_shared<ScriptedCachedAdNetwork>(journal)),
      video(std::make_shared<ScriptedVideoNetwork>(journal)) {}

}  // namespace iron
