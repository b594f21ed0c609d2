// AdsManager: the game's one point of contact with the four ad networks.
//
// Placed in a scene by the designer; the latest one created is `AdsManager::instance`.
//   On creation: initialises AdMob with the application id.
//   On first frame (`InitAllAds`): the banner (hidden), an interstitial of each network, the
//   rewarded videos and the vendor's video network, all loading.
// Called by others: `ShowAdMobInterstitial()` (level select, battle lost, pause),
// `ShowVidnetAd()` (battle won, "home"), `HideAdMobBanner()` (environment chosen, vehicle
// selected), `rateUsLink` (the battle's rate prompt). The rest is bound to scene controls.
// Every show requests a replacement, whether or not anything was shown. The settings (ids,
// units, key, links) are designer fields and never reach the log.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_types.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"

namespace iron {

class AdsManager : public Component {
  public:
    // ---- designer settings
    std::string AppAndroidId;
    std::string BannerAndroidId;
    std::string InterstitialAndroidId;
    std::string VidnetAd_AndroidId;
    /// AppLovin's SDK key; the network layer obtains its key itself, so it is kept only.
    std::string applovinAndroidKey;
    std::string rateUsLink;
    std::string moreAppsLink;
    std::string privacyPolicyLink;

    /// The latest manager created; reads empty once it is removed.
    static inline Ref<AdsManager> instance;
    /// Made at the first banner request and kept for the process, across scene changes.
    static inline std::shared_ptr<BannerAd> bannerView;
    /// Replaced at every interstitial request; the replaced one is kept until it has closed
    /// (when it was shown) or its load has ended, then destroyed (interstitial_keeper.h).
    static inline std::shared_ptr<InterstitialAd> interstitial;
    bool isHandleEvents = false;
    bool isHandlleChartboostEvent = false;
    /// Reward of the pending rewarded video: "cash" or "coin".
    std::string CashCoins;

    AdsManager() = default;
    ~AdsManager() override;

    void onCreate() override;
    void onFirstFrame() override;

    // ---- used by other components
    void ShowAdMobInterstitial();
    void ShowVidnetAd();
    /// Hides the banner; nothing while no banner object exists.
    void HideAdMobBanner();

    // ---- bound to scene controls
    void ShowAdMobBanner();
    void ShowAppLovinInterstitial();
    void ShowChartBoost();
    /// A video without reward: the vendor's network, else AppLovin's, else both re-requested.
    void Show_Applovin_vidnet_RewardedVideo();
    /// A rewarded video of the vendor's network; `choice` "cash" pays 500, "coin" pays 50.
    void ShowRewardedVideo_Vidnet_Callback(std::string choice);
    /// True when AppLovin or the vendor's network has a video ready; otherwise asks both
    /// for one and returns false.
    bool CheckRewardedVideoIsAvailable();
    void DestroyAllAds();
    void RateUs();
    void MoreApps();
    void PrivacyPolicy();

    // ---- internal steps
    void InitAllAds();
    void RequestBanner();
    void RequestInterstitial();
    void InitApplovin();
    void InitApplovinRewardedVideo();
    void InitVidnetAd();
    void ShowApplovinRewardedVideo();
    void SetChartboostEvents();

    // ---- event handlers: they only write the log
    void HandleOnAdLoaded(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnAdFailedToLoad(InterstitialAd& sender, const AdFailedToLoadArgs& args);
    void HandleOnAdOpened(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnAdClosed(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnAdLeavingApplication(InterstitialAd& sender, const AdEventArgs& args);
    void didInitialize(bool status);
    void didFailToLoadInterstitial(const std::string& location, CachedAdError error);
    void didDismissInterstitial(const std::string& location);
    void didCloseInterstitial(const std::string& location);
    void didClickInterstitial(const std::string& location);
    void didCacheInterstitial(const std::string& location);
    /// The outcome of a rewarded video: a finished one pays per `CashCoins` and refreshes the
    /// menu's wallet texts; skipped and failed ones pay nothing. Main thread.
    void HandleShowResult(ShowResult result);

    /// What a finished rewarded video pays.
    static constexpr int kRewardCash = 500;
    static constexpr int kRewardCoins = 50;

    static void describe(TypeBuilder<AdsManager>& t);

  private:
    friend void resetAdsState();
    /// Destroys `interstitial` through the network and drops it, with its handlers.
    static void releaseInterstitial();
    /// The log's handler set attached to `interstitial` (0 for none), and the manager it
    /// reports to; a replaced interstitial keeps them until it is released.
    static inline int interstitialHandlers_ = 0;
    static inline ComponentHandle interstitialListener_;
    /// The cached-ad network this manager attached its handlers to, and their id.
    std::weak_ptr<CachedAdNetwork> chartboostNetwork_;
    int chartboostHandlers_ = 0;
};

}  // namespace iron
