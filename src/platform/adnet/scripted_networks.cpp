// The test doubles of the ad networks: a journal of calls and events fired on the test's word.
#include "platform/adnet/scripted_networks.h"

namespace iron {

// ---- banner and interstitial

void ScriptedBannerAd::load(const AdRequest&) {
    journal_->add("banner.load");
    // Loading changes only this count; visibility starts true and is moved by show, hide and
    // destroy.
    ++loads;
}
void ScriptedBannerAd::show() {
    journal_->add("banner.show");
    visible = true;
}
void ScriptedBannerAd::hide() {
    journal_->add("banner.hide");
    visible = false;
}
void ScriptedBannerAd::destroy() {
    journal_->add("banner.destroy");
    destroyed = true;
    // A destroyed banner also reads as hidden, so a test can check this flag alone.
    visible = false;
}

void ScriptedInterstitialAd::load(const AdRequest&) {
    journal_->add("interstitial.load");
    ++loads;
}
bool ScriptedInterstitialAd::isLoaded() const {
    // The journal is reached through a pointer, so even a const query can record itself; each poll
    // adds an entry.
    journal_->add("interstitial.isLoaded");
    return loaded && !destroyed;
}
void ScriptedInterstitialAd::show() {
    journal_->add("interstitial.show");
    // The call is journalled either way but counted only while an ad could appear. The flag is not
    // used up: after one fireLoaded, two calls give shows == 2.
    if (loaded && !destroyed) ++shows;
}
void ScriptedInterstitialAd::destroy() {
    journal_->add("interstitial.destroy");
    destroyed = true;
}
void ScriptedInterstitialAd::fireLoaded() {
    // Set before the handlers run, so one that calls isLoaded or show straight away finds the ad
    // ready.
    loaded = true;
    handlers_.forEach([&](const InterstitialEvents& e) {
        // A set may fill in just some of its handlers; calling an empty std::function would throw.
        if (e.loaded) e.loaded(*this, AdEventArgs{});
    });
}
// Leaves `loaded` as it was, so a test that wants the failure to end readiness clears the flag
// itself.
void ScriptedInterstitialAd::fireFailedToLoad(const std::string& message) {
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.failedToLoad) e.failedToLoad(*this, AdFailedToLoadArgs{message});
    });
}
// Needs no earlier show and does not change `shows`; the test alone decides the order of opening,
// leaving and closed.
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
    journal->add("adUnits.initialise");
    appId = id;
}
std::shared_ptr<BannerAd> ScriptedAdUnitNetwork::createBanner(const std::string& adUnitId,
                                                              BannerSize size,
                                                              BannerPosition position) {
    journal->add("adUnits.createBanner");
    bannerSize = size;
    bannerPosition = position;
    auto b = std::make_shared<ScriptedBannerAd>(journal);
    b->adUnitId = adUnitId;
    // The list shares ownership, so the banner can still be inspected after the game has let go of
    // its pointer.
    banners.push_back(b);
    return b;
}
AdRequest ScriptedAdUnitNetwork::buildRequest() {
    journal->add("adUnits.buildRequest");
    return {};
}
std::shared_ptr<InterstitialAd> ScriptedAdUnitNetwork::createInterstitial(
    const std::string& adUnitId) {
    journal->add("adUnits.createInterstitial");
    auto i = std::make_shared<ScriptedInterstitialAd>(journal);
    i->adUnitId = adUnitId;
    // Written straight to the field, so no loaded event fires: with the switch on, isLoaded is
    // true before any load call. Changing the switch later does not touch interstitials already
    // made.
    i->loaded = interstitialsLoadAtOnce;
    interstitials.push_back(i);
    return i;
}

// ---- preload network

void ScriptedPreloadNetwork::initialiseSdk() {
    journal->add("preload.initialiseSdk");
}
void ScriptedPreloadNetwork::preloadInterstitial() {
    // A preload does not lead to readiness by itself; interstitialReady changes when the test sets
    // it.
    journal->add("preload.preloadInterstitial");
}
bool ScriptedPreloadNetwork::hasPreloadedInterstitial() const {
    journal->add("preload.hasPreloadedInterstitial");
    return interstitialReady;
}
void ScriptedPreloadNetwork::showInterstitial() {
    journal->add("preload.showInterstitial");
    // Showing does not clear the flag: left true, three calls count three shows. While it is false
    // a call leaves only its journal entry.
    if (interstitialReady) ++interstitialShows;
}
void ScriptedPreloadNetwork::loadRewardedVideo() {
    journal->add("preload.loadRewardedVideo");
}
bool ScriptedPreloadNetwork::isRewardedVideoReady() const {
    journal->add("preload.isRewardedVideoReady");
    return rewardedReady;
}
void ScriptedPreloadNetwork::showRewardedVideo() {
    journal->add("preload.showRewardedVideo");
    if (rewardedReady) ++rewardedShows;
}

// ---- cached-ad network

void ScriptedCachedAdNetwork::setAutoCacheAds(bool on) {
    // The value is part of the entry, so the journal tells on from off and keeps its place among
    // the other calls.
    journal->add(on ? "cached.setAutoCacheAds true" : "cached.setAutoCacheAds false");
    autoCache = on;
}
void ScriptedCachedAdNetwork::showInterstitial(const std::string& location) {
    journal->add("cached.showInterstitial ", location);
    // There is no readiness check: each location asked for is kept in call order, repeats
    // included.
    shownAt.push_back(location);
}
void ScriptedCachedAdNetwork::fireInitialised(bool status) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.initialised) e.initialised(status);
    });
}
// Nothing ties the location to `shownAt`, so a test may report a failure for a place that was
// never shown.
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
    journal->add("video.initialise");
    gameId = id;
}
bool ScriptedVideoNetwork::isReady() const {
    journal->add("video.isReady");
    return ready;
}
void ScriptedVideoNetwork::show() {
    journal->add("video.show");
    if (ready) ++shows;
}
void ScriptedVideoNetwork::show(const std::string& placement, ShowResultHandler onResult) {
    journal->add("video.show ", placement);
    placements.push_back(placement);
    // Stored whatever `ready` says. A second show before finishShow replaces the waiting handler,
    // while `placements` keeps both entries. An empty handler leaves nothing pending, so
    // finishShow then returns false.
    pending_ = std::move(onResult);
}
bool ScriptedVideoNetwork::finishShow(ShowResult result) {
    if (!pending_) return false;
    // Taken out before the call because the handler may start another show, whose own handler then
    // lands in `pending_`. Clearing the field after the call would wipe that one out.
    ShowResultHandler h = std::move(pending_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep
    // hasPendingShow right.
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
