// The process-wide ad networks: one of each kind, simulated unless the game or a test installs
// others.
#pragma once

#include <memory>

#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/scripted_networks.h"
#include "platform/adnet/simulated_settings.h"

namespace iron {

struct AdNetworks {
    std::shared_ptr<AdUnitNetwork> adUnits;
    std::shared_ptr<PreloadNetwork> preload;
    std::shared_ptr<CachedAdNetwork> cached;
    std::shared_ptr<VideoNetwork> video;

    bool complete() const { return adUnits && preload && cached && video; }
};

/// One simulated network of each kind. Events go through `post` (the running engine's
/// queue when empty), ads appear through `presenter` (the process-wide one when null).
AdNetworks makeSimulatedAdNetworks(const SimulatedAdSettings& settings, MainThreadPost post = {},
                                   std::shared_ptr<AdPresenter> presenter = {});
/// The doubles as an AdNetworks.
AdNetworks asAdNetworks(const ScriptedAdNetworks& doubles);

/// The networks the game uses; main thread only. When none were installed, or the engine
/// the installed simulated ones posted to has gone, installs simulated networks with the
/// last settings given to `setSimulatedAdSettings` (defaults: everything ready after 1 s,
/// rewarded videos finished) for the running engine.
AdNetworks& adNetworks();
/// Uses `networks` from now on (the game's start-up, or a test with doubles); their events
/// go wherever they were made to post.
void installAdNetworks(AdNetworks networks);
/// The settings of simulated networks installed by `adNetworks` from now on.
void setSimulatedAdSettings(const SimulatedAdSettings& settings);
/// Forgets the networks and the settings (tests). A network nobody else holds is destroyed:
/// its thread is joined and none of its events arrive afterwards.
void resetAdNetworks();

}  // namespace iron
