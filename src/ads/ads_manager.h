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

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"

namespace iron {

namespace adnet {
class AdMobBanner;
class AdMobInterstitial;
}  // namespace adnet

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
    static inline std::shared_ptr<adnet::AdMobBanner> bannerView;
    /// Replaced at every interstitial request; the replaced one is destroyed.
    static inline std::shared_ptr<adnet::AdMobInterstitial> interstitial;
    bool isHandleEvents = false;
    bool isHandlleChartboostEvent = false;
    /// Reward of the pending rewarded video: "cash" or "coin".
    std::string CashCoins;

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

    static void describe(TypeBuilder<AdsManager>& t);
};

/// Back to the launch state of the module's process-wide values (tests): no manager, no
/// banner, no interstitial.
void resetAdsState();

}  // namespace iron
