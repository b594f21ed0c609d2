// The simulated ad-unit network: banner and interstitial objects, each with its own thread.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/ad_worker.h"
#include "platform/adnet/simulated_settings.h"

namespace iron {

class SimulatedBannerAd : public BannerAd {
  public:
    SimulatedBannerAd(std::string adUnitId, AdReadiness readiness, MainThreadPost post,
                      std::shared_ptr<AdPresenter> presenter);
    ~SimulatedBannerAd() override;

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;

    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_ && loaded_ && !destroyed_; }

  private:
    void refresh();

    std::string adUnitId_;  // kept for the network; never written anywhere
    AdReadiness readiness_;
    std::shared_ptr<AdPresenter> presenter_;
    AdDelivery delivery_;
    bool loaded_ = false;
    bool visible_ = true;  // a new banner shows as soon as it has loaded
    bool onScreen_ = false;
    bool destroyed_ = false;
};

class SimulatedInterstitialAd : public InterstitialAd {
  public:
    SimulatedInterstitialAd(std::string adUnitId, AdReadiness readiness, MainThreadPost post,
                            std::shared_ptr<AdPresenter> presenter);
    ~SimulatedInterstitialAd() override;

    void load(const AdRequest& request) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;
    void destroy() override;

  private:
    template <class Member, class Args>
    void emit(Member member, const Args& args);

    std::string adUnitId_;
    AdReadiness readiness_;
    std::shared_ptr<AdPresenter> presenter_;
    AdDelivery delivery_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // the presenter's callback checks it
    bool loaded_ = false;
    bool destroyed_ = false;
};

class SimulatedAdUnitNetwork : public AdUnitNetwork {
  public:
    /// Events go through `post` (the engine's queue by default); ads appear through
    /// `presenter` (the process-wide one by default).
    explicit SimulatedAdUnitNetwork(SimulatedAdUnitSettings settings, MainThreadPost post = {},
                                    std::shared_ptr<AdPresenter> presenter = {});

    void initialise(const std::string& appId) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size,
                                           BannerPosition position) override;
    AdRequest buildRequest() override { return {}; }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;

    bool isInitialised() const { return initialised_; }

  private:
    SimulatedAdUnitSettings settings_;
    MainThreadPost post_;
    std::shared_ptr<AdPresenter> presenter_;
    std::string appId_;
    bool initialised_ = false;
};

}  // namespace iron
