// The simulated video network: a video loads after its start-up, and shows report how they ended.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/ad_worker.h"
#include "platform/adnet/simulated_settings.h"

namespace iron {

/// `initialise` starts loading a video (and asks for a new one after a show); a show with a
/// result handler ends with the settings' outcome, or Failed when no video was ready.
class SimulatedVideoNetwork : public VideoNetwork {
  public:
    explicit SimulatedVideoNetwork(SimulatedVideoSettings settings, MainThreadPost post = {},
                                   std::shared_ptr<AdPresenter> presenter = {});

    void initialise(const std::string& gameId) override;
    bool isReady() const override { return ready_; }
    void show() override;
    void show(const std::string& placement, ShowResultHandler onResult) override;

    bool isInitialised() const { return initialised_; }

  private:
    SimulatedVideoSettings settings_;
    std::shared_ptr<AdPresenter> presenter_;
    std::string gameId_;
    bool initialised_ = false;
    bool ready_ = false;
    bool loading_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    AdDelivery delivery_;  // last: joined before the rest goes
};

}  // namespace iron
