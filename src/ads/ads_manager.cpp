// The ad mediation: start-up of every network, one operation per kind of ad, the rewarded video's
// pay.
#include "ads/ads_manager.h"

#include <functional>
#include <utility>

#include "ads/ads.h"
#include "ads/interstitial_keeper.h"
#include "platform/adnet/ad_network_set.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "progress/wallet.h"

namespace iron {

namespace {

// Drives four ad networks reached through `adNetworks()`: `onCreate` initialises the ad-unit
// network, then `onFirstFrame` runs `InitAllAds`, which starts the loads. The show operations
// display an ad when one is ready and then ask for the next one, or leave that to the network's
// own caching. The banner, the interstitial and its handler id are static and pass from one
// manager to the next, so callbacks hold a `Ref` and do nothing once their manager is gone. A
// finished rewarded video goes through `HandleShowResult` to `payReward`, which credits the wallet
// and then runs the hook stored here.
std::function<void()>& rewardPaidHook() {
    static std::function<void()> hook;
    return hook;
}

/// Pays the reward into one wallet (kept within its 32-bit range), then lets the wallet
/// texts refresh.
void payReward(progress::Wallet wallet, int32_t amount) {
    progress::addToWallet(wallet, amount);
    // Calling an empty `std::function` throws, so a payment made before a hook is registered skips
    // it. The wallet is already credited by now, so the hook reads the new balance.
    if (rewardPaidHook()) rewardPaidHook()();
}

}  // namespace

// Passing an empty function unregisters the hook, since `payReward` tests it before the call.
void setRewardPaidHook(std::function<void()> hook) {
    rewardPaidHook() = std::move(hook);
}

// `lock()` gives null if this manager attached no handlers or the network is already gone, and
// then there is nothing to remove. The static interstitial may keep this manager's log handlers;
// they test their `Ref` first.
AdsManager::~AdsManager() {
    // The cached-ad network outlives the scene; a manager's handlers go with the manager.
    if (auto network = chartboostNetwork_.lock()) network->removeHandlers(chartboostHandlers_);
}

void AdsManager::onCreate() {
    instance = this;
    // Done at creation so that it precedes `RequestBanner` and `RequestInterstitial`, which use
    // the same network from the first frame on.
    adNetworks().adUnits->initialise(AppAndroidId);
}

void AdsManager::onFirstFrame() {
    InitAllAds();
}

void AdsManager::InitAllAds() {
    RequestBanner();
    RequestInterstitial();
    InitApplovin();
    adNetworks().cached->setAutoCacheAds(true);
    // Called for its side effect, the result being dropped: with no video ready on either network
    // it asks both for one.
    CheckRewardedVideoIsAvailable();
    // Has to follow `RequestBanner`, which creates the object: without a banner, hiding does
    // nothing. The banner goes on loading out of sight until `ShowAdMobBanner`.
    HideAdMobBanner();
    log::plain("InitAllAds");
    InitApplovinRewardedVideo();
    InitVidnetAd();
}

void AdsManager::RequestBanner() {
    AdUnitNetwork& network = *adNetworks().adUnits;
    // A banner left by an earlier manager is reused and just loaded again. After `DestroyAllAds`
    // the pointer is empty, so the next request creates a new one.
    if (!bannerView)
        bannerView = network.createBanner(BannerAndroidId, BannerSize::Smart, BannerPosition::Top);
    if (bannerView) bannerView->load(network.buildRequest());
}

void AdsManager::RequestInterstitial() {
    // The replaced one may be on show or still loading: it is kept until it has had its say.
    interstitial_keeper::retire(std::move(interstitial), interstitialHandlers_,
                                interstitialListener_);
    // The old id belongs to the ad just retired. Left in place, it would be used later to remove
    // handlers from the new ad, which has none of that id.
    interstitialHandlers_ = 0;
    AdUnitNetwork& network = *adNetworks().adUnits;
    interstitial = network.createInterstitial(InterstitialAndroidId);
    // Returning here leaves `isHandleEvents` as it was, so a manager whose first request yields no
    // ad attaches its log handlers to the next one it gets.
    if (!interstitial) return;
    // Attached before the load starts, so the keeper cannot miss the load's end. An ad the keeper
    // does not know would be destroyed as soon as it is replaced.
    interstitial_keeper::follow(*interstitial);
    interstitial->load(network.buildRequest());
    if (isHandleEvents) return;
    // Only this manager's first interstitial reports to the log. The handlers hold a weak
    // reference, since the ad outlives the scene and its manager.
    Ref<AdsManager> self(this);
    InterstitialEvents events;
    events.loaded = [self](InterstitialAd& s, const AdEventArgs& a) {
        if (self) self->HandleOnAdLoaded(s, a);
    };
    events.failedToLoad = [self](InterstitialAd& s, const AdFailedToLoadArgs& a) {
        if (self) self->HandleOnAdFailedToLoad(s, a);
    };
    events.opening = [self](InterstitialAd& s, const AdEventArgs& a) {
        if (self) self->HandleOnAdOpened(s, a);
    };
    events.closed = [self](InterstitialAd& s, const AdEventArgs& a) {
        if (self) self->HandleOnAdClosed(s, a);
    };
    events.leavingApplication = [self](InterstitialAd& s, const AdEventArgs& a) {
        if (self) self->HandleOnAdLeavingApplication(s, a);
    };
    interstitialHandlers_ = interstitial->addHandlers(std::move(events));
    // Handed to the keeper when this ad is replaced: once the manager is gone, the keeper stops
    // waiting for the load of an ad that was not shown.
    interstitialListener_ = ComponentHandle(this);
    isHandleEvents = true;
}

void AdsManager::InitApplovin() {
    PreloadNetwork& network = *adNetworks().preload;
    network.initialiseSdk();
    network.preloadInterstitial();
}

// Initialises the SDK itself instead of relying on `InitApplovin`, because
// `CheckRewardedVideoIsAvailable` and the video controls also call it directly.
void AdsManager::InitApplovinRewardedVideo() {
    PreloadNetwork& network = *adNetworks().preload;
    network.initialiseSdk();
    network.loadRewardedVideo();
}

void AdsManager::InitVidnetAd() {
    adNetworks().video->initialise(VidnetAd_AndroidId);
}

// ---- show operations: each asks for a replacement, whether or not it showed anything

void AdsManager::ShowAdMobInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        // Must come before `RequestInterstitial`, which retires this ad. The keeper holds a shown
        // ad until it closes; a loaded one not marked as shown counts as over and would be
        // destroyed while on screen.
        interstitial_keeper::noteShown(*interstitial);
    }
    RequestInterstitial();
}

void AdsManager::ShowVidnetAd() {
    VideoNetwork& network = *adNetworks().video;
    if (network.isReady()) network.show();
    // Initialising again with the same id is how the next video is requested, so this also runs
    // when nothing was ready.
    InitVidnetAd();
}

void AdsManager::ShowAppLovinInterstitial() {
    PreloadNetwork& network = *adNetworks().preload;
    if (network.hasPreloadedInterstitial()) network.showInterstitial();
    network.initialiseSdk();
    network.preloadInterstitial();
}

void AdsManager::ShowApplovinRewardedVideo() {
    PreloadNetwork& network = *adNetworks().preload;
    if (network.isRewardedVideoReady()) network.showRewardedVideo();
    network.loadRewardedVideo();
}

void AdsManager::ShowChartBoost() {
    // Handlers are attached at this manager's first show, so cached-ad events from before that are
    // not logged by it.
    if (!isHandlleChartboostEvent) SetChartboostEvents();
    // There is no readiness test and no new request here: `InitAllAds` switched on automatic
    // caching for this network.
    adNetworks().cached->showInterstitial(kDefaultLocation);
}

void AdsManager::SetChartboostEvents() {
    std::shared_ptr<CachedAdNetwork> network = adNetworks().cached;
    Ref<AdsManager> self(this);
    CachedAdEvents events;
    events.initialised = [self](bool status) {
        if (self) self->didInitialize(status);
    };
    events.failedToLoadInterstitial = [self](const std::string& location, CachedAdError error) {
        if (self) self->didFailToLoadInterstitial(location, error);
    };
    events.interstitialDismissed = [self](const std::string& l) {
        if (self) self->didDismissInterstitial(l);
    };
    events.interstitialClosed = [self](const std::string& l) {
        if (self) self->didCloseInterstitial(l);
    };
    events.interstitialClicked = [self](const std::string& l) {
        if (self) self->didClickInterstitial(l);
    };
    events.interstitialCached = [self](const std::string& l) {
        if (self) self->didCacheInterstitial(l);
    };
    chartboostHandlers_ = network->addHandlers(std::move(events));
    // Kept with the id so that the destructor can detach the set. The reference is weak so that
    // the manager does not prolong the network's life.
    chartboostNetwork_ = network;
    // Stops a second attachment, which would log each event twice and overwrite the id needed to
    // remove the first set.
    isHandlleChartboostEvent = true;
}

void AdsManager::ShowAdMobBanner() {
    if (bannerView) bannerView->show();
}

void AdsManager::HideAdMobBanner() {
    if (bannerView) bannerView->hide();
}

// ---- videos

void AdsManager::Show_Applovin_vidnet_RewardedVideo() {
    // The vendor's network has priority. A branch that shows a video asks only that network for a
    // new one; the last branch shows nothing and asks both.
    if (adNetworks().video->isReady()) {
        ShowVidnetAd();
        InitVidnetAd();
    } else if (adNetworks().preload->isRewardedVideoReady()) {
        ShowApplovinRewardedVideo();
        InitApplovinRewardedVideo();
    } else {
        InitApplovinRewardedVideo();
        InitVidnetAd();
    }
}

bool AdsManager::CheckRewardedVideoIsAvailable() {
    // Readiness is tested first, so a true answer starts no load. A false one does, and a later
    // call may then return true.
    if (adNetworks().preload->isRewardedVideoReady() || adNetworks().video->isReady()) return true;
    InitApplovinRewardedVideo();
    InitVidnetAd();
    return false;
}

void AdsManager::ShowRewardedVideo_Vidnet_Callback(std::string choice) {
    // Stored before the video starts, because `HandleShowResult` reads it when the outcome
    // arrives.
    CashCoins = std::move(choice);
    Ref<AdsManager> self(this);
    adNetworks().video->show(kRewardedVideoPlacement, [self](ShowResult result) {
        // A result that arrives after the manager is gone is dropped, so it pays nothing.
        if (self) self->HandleShowResult(result);
    });
}

void AdsManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            log::plain("Video completed - Offer a reward to the player");
            // The match is exact: "coin" adds 50 to the coins, while any other text, such as
            // "Cash", logs the completed video but pays nothing.
            if (CashCoins == "cash") {
                payReward(progress::Wallet::Cash, kRewardCash);
            } else if (CashCoins == "coin") {
                payReward(progress::Wallet::Coins, kRewardCoins);
            }
            return;
        case ShowResult::Skipped:
            log::warning("Video was skipped - Do NOT reward the player");
            return;
        case ShowResult::Failed:
            log::error("Video failed to show");
            return;
    }
}

// ---- the rest

void AdsManager::DestroyAllAds() {
    if (bannerView) {
        bannerView->hide();
        bannerView->destroy();
        bannerView.reset();
    }
    // Covers the current interstitial only. Replaced ones still held by the keeper stay there
    // until they are over or `resetAdsState` releases them.
    releaseInterstitial();
}

void AdsManager::releaseInterstitial() {
    if (!interstitial) return;
    // Released through the network, so its loading ends and none of its events arrive.
    interstitial_keeper::forget(*interstitial);
    // Zero means no log handlers are attached, as with a manager's second and later interstitials.
    // The keeper's own handlers were removed by `forget` just above.
    if (interstitialHandlers_) interstitial->removeHandlers(interstitialHandlers_);
    interstitialHandlers_ = 0;
    interstitial->destroy();
    interstitial.reset();
}

void AdsManager::RateUs() {
    engine().platform().openUrl(rateUsLink);
}
void AdsManager::MoreApps() {
    engine().platform().openUrl(moreAppsLink);
}
void AdsManager::PrivacyPolicy() {
    engine().platform().openUrl(privacyPolicyLink);
}

// ---- log lines of the networks' events

void AdsManager::HandleOnAdLoaded(InterstitialAd&, const AdEventArgs& args) {
    log::plain("Interstitialload success: " + args.text());
}
void AdsManager::HandleOnAdFailedToLoad(InterstitialAd&, const AdFailedToLoadArgs& args) {
    log::plain("Interstitial Failed to load: " + args.message);
}
void AdsManager::HandleOnAdOpened(InterstitialAd&, const AdEventArgs& args) {
    log::plain("Interstitial opens/Clicked: " + args.text());
}
void AdsManager::HandleOnAdClosed(InterstitialAd&, const AdEventArgs& args) {
    log::plain("Interstitial closed: " + args.text());
}
void AdsManager::HandleOnAdLeavingApplication(InterstitialAd&, const AdEventArgs& args) {
    log::plain("ad click caused the user to leave the application" + args.text());
}
void AdsManager::didInitialize(bool status) {
    // The parentheses are needed: `+` binds tighter than `?:`, so without them the joined string
    // would become the condition.
    log::plain(std::string("didInitialize: ") + (status ? "True" : "False"));
}
void AdsManager::didFailToLoadInterstitial(const std::string& location, CachedAdError error) {
    log::plain(std::string("didFailToLoadInterstitial: ") + cachedAdErrorName(error) +
               " at location " + location);
}
void AdsManager::didDismissInterstitial(const std::string& location) {
    log::plain("didDismissInterstitial: " + location);
}
void AdsManager::didCloseInterstitial(const std::string& location) {
    log::plain("didCloseInterstitial: " + location);
}
void AdsManager::didClickInterstitial(const std::string& location) {
    log::plain("didClickInterstitial: " + location);
}
void AdsManager::didCacheInterstitial(const std::string& location) {
    log::plain("didCacheInterstitial: " + location);
}

// Publishes members by name for scene data and scene controls, so changing a string breaks the
// scenes that use it. Run-time state such as `CashCoins` and steps such as `InitAllAds` are left
// out and cannot be set or bound there.
void AdsManager::describe(TypeBuilder<AdsManager>& t) {
    t.field("AppAndroidId", &AdsManager::AppAndroidId);
    t.field("BannerAndroidId", &AdsManager::BannerAndroidId);
    t.field("InterstitialAndroidId", &AdsManager::InterstitialAndroidId);
    t.field("VidnetAd_AndroidId", &AdsManager::VidnetAd_AndroidId);
    t.field("applovinAndroidKey", &AdsManager::applovinAndroidKey);
    t.field("rateUsLink", &AdsManager::rateUsLink);
    t.field("moreAppsLink", &AdsManager::moreAppsLink);
    t.field("privacyPolicyLink", &AdsManager::privacyPolicyLink);
    t.method("ShowAdMobInterstitial", &AdsManager::ShowAdMobInterstitial);
    t.method("ShowVidnetAd", &AdsManager::ShowVidnetAd);
    t.method("HideAdMobBanner", &AdsManager::HideAdMobBanner);
    t.method("ShowAdMobBanner", &AdsManager::ShowAdMobBanner);
    t.method("ShowAppLovinInterstitial", &AdsManager::ShowAppLovinInterstitial);
    t.method("ShowChartBoost", &AdsManager::ShowChartBoost);
    t.method("Show_Applovin_vidnet_RewardedVideo", &AdsManager::Show_Applovin_vidnet_RewardedVideo);
    t.method("ShowRewardedVideo_Vidnet_Callback", &AdsManager::ShowRewardedVideo_Vidnet_Callback);
    t.method("CheckRewardedVideoIsAvailable", &AdsManager::CheckRewardedVideoIsAvailable);
    t.method("DestroyAllAds", &AdsManager::DestroyAllAds);
    t.method("RateUs", &AdsManager::RateUs);
    t.method("MoreApps", &AdsManager::MoreApps);
    t.method("PrivacyPolicy", &AdsManager::PrivacyPolicy);
}

}  // namespace iron
