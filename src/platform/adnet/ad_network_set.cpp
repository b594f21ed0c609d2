// The process-wide ad networks and the simulated set made on first use.
#include "platform/adnet/ad_network_set.h"

#include "platform/adnet/simulated_ad_unit_network.h"
#include "platform/adnet/simulated_cached_network.h"
#include "platform/adnet/simulated_preload_network.h"
#include "platform/adnet/simulated_video_network.h"
#include "platform/engine/engine.h"

namespace iron {

namespace {
struct State {
    AdNetworks networks;
    SimulatedAdSettings settings;
    // Set when the simulated set was made here for an engine; once that engine is gone the
    // set is made again for the next one.
    MainThreadPoster madeFor;
    bool madeHere = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

AdNetworks makeSimulatedAdNetworks(const SimulatedAdSettings& settings, MainThreadPost post,
                                   std::shared_ptr<AdPresenter> presenter) {
    if (!post) post = enginePost();
    if (!presenter) presenter = adPresenter();
    AdNetworks n;
    n.adUnits = std::make_shared<SimulatedAdUnitNetwork>(settings.adUnits, post, presenter);
    n.preload = std::make_shared<SimulatedPreloadNetwork>(settings.preload, post, presenter);
    n.cached = std::make_shared<SimulatedCachedAdNetwork>(settings.cached, post, presenter);
    n.video = std::make_shared<SimulatedVideoNetwork>(settings.video, post, presenter);
    return n;
}

AdNetworks asAdNetworks(const ScriptedAdNetworks& d) {
    return AdNetworks{d.adUnits, d.preload, d.cached, d.video};
}

AdNetworks& adNetworks() {
    State& s = state();
    const bool stale = s.madeHere && !s.madeFor.alive();
    if (!s.networks.complete() || stale) {
        s.networks = {};  // the old set's threads are joined before the new one starts
        s.networks = makeSimulatedAdNetworks(s.settings);
        s.madeFor = engine().poster();
        s.madeHere = true;
    }
    return s.networks;
}

void installAdNetworks(AdNetworks networks) {
    State& s = state();
    s.networks = std::move(networks);
    s.madeHere = false;
    s.madeFor = {};
}

void setSimulatedAdSettings(const SimulatedAdSettings& settings) {
    state().settings = settings;
}

void resetAdNetworks() {
    State& s = state();
    s.networks = {};
    s.settings = {};
    s.madeHere = false;
    s.madeFor = {};
}

}  // namespace iron
