// Registration of the ads components, and the reset of the module's process-wide values.
#include "ads/ads.h"
#include "ads/ads_manager.h"
#include "ads/custom_ads_controller.h"
#include "ads/house_ads_checks.h"
#include "ads/interstitial_keeper.h"
#include "ads/show_ads.h"
#include "platform/engine/registry.h"

namespace iron {

// Registers the component types under the names that scenes and the house ads' checks look them up
// by, and clears the static state they share between scenes.
void registerAdsComponents() {
    registry().add<AdsManager>("AdsManager", &AdsManager::describe);
    registry().add<ShowAds>("ShowAds", &ShowAds::describe);
    registry().add<CustomAdsController>("CustomAdsController", &CustomAdsController::describe);
    registerHouseAdsChecks();
}

void resetAdsState() {
    AdsManager::instance = nullptr;
    // Goes before `releaseAll`, which merely drops the entry of an interstitial not yet replaced;
    // `forget` needs that entry to remove the keeper's handlers.
    AdsManager::releaseInterstitial();
    interstitial_keeper::releaseAll();
    if (AdsManager::bannerView) AdsManager::bannerView->destroy();
    AdsManager::bannerView.reset();
    ShowAds::AdsNumber = 0;
    ShowAds::instance = nullptr;
    CustomAdsController::instance = nullptr;
}

}  // namespace iron
