// Registration of the ads components, and the reset of the module's process-wide values.
#include "ads/ads.h"
#include "ads/ads_manager.h"
#include "platform/engine/registry.h"

namespace iron {

void registerAdsComponents() {
    registry().add<AdsManager>("AdsManager", &AdsManager::describe);
}

void resetAdsState() {
    AdsManager::instance = nullptr;
    AdsManager::releaseInterstitial();
    if (AdsManager::bannerView) AdsManager::bannerView->destroy();
    AdsManager::bannerView.reset();
}

}  // namespace iron
