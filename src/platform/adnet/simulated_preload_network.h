// The simulated preload network: one interstitial and one rewarded video kept ready at a time.
#pragma once

#include <memory>

#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/ad_worker.h"
#include "platform/adnet/simulated_settings.h"

namespace iron {

class SimulatedPreloadNetwork : public PreloadNetwork {
  public:
    explicit SimulatedPreloadNetwork(SimulatedPreloadSettings settings, MainThreadPost post = {},
                                     std::shared_ptr<AdPresenter> presenter = {});

    void initialiseSdk() override { initialised_ = true; }
    void preloadInterstitial() override;
    bool hasPreloadedInterstitial() const override { return interstitial_.ready; }
    void showInterstitial() override;
    void loadRewardedVideo() override;
    bool isRewardedVideoReady() const override { return rewarded_.ready; }
    void showRewardedVideo() override;

    bool isInitialised() const { return initialised_; }

  private:
    struct Slot {
        bool ready = false;
        bool loading = false;
    };
    void load(Slot& slot, const AdReadiness& readiness);
    void show(Slot& slot, AdFormat format);

    SimulatedPreloadSettings settings_;
    std::shared_ptr<AdPresenter> presenter_;
    Slot interstitial_;
    Slot rewarded_;
    bool initialised_ = false;
    AdDelivery delivery_;  // last: its thread is joined before the slots go
};

}  // namespace iron
