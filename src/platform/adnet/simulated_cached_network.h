// The simulated cached-ad network: starts itself, caches an interstitial by itself when asked to.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/ad_worker.h"
#include "platform/adnet/simulated_settings.h"

namespace iron {

/// With auto-caching on it caches an interstitial at "Default" (then `interstitialCached`),
/// and again after every show. A show without a cached ad reports `failedToLoadInterstitial`
/// with NoAdFound (NotStarted when its start-up failed). Leaving a shown ad reports
/// `interstitialClosed` or `interstitialClicked`, then `interstitialDismissed`.
class SimulatedCachedAdNetwork : public CachedAdNetwork {
  public:
    explicit SimulatedCachedAdNetwork(SimulatedCachedSettings settings, MainThreadPost post = {},
                                      std::shared_ptr<AdPresenter> presenter = {});

    void setAutoCacheAds(bool on) override;
    void showInterstitial(const std::string& location) override;

    bool isStarted() const { return started_; }

  private:
    void cache();
    void fail(const std::string& location, CachedAdError error);
    template <class Member, class... Args>
    void emit(Member member, const Args&... args);

    SimulatedCachedSettings settings_;
    std::shared_ptr<AdPresenter> presenter_;
    bool started_ = false;
    bool autoCache_ = false;
    bool cached_ = false;
    bool caching_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    AdDelivery delivery_;  // last: joined before the rest goes
};

}  // namespace iron
