// The simulated preload network: a ready flag per kind of ad, set from the network's thread.
#include "platform/adnet/simulated_preload_network.h"

namespace iron {

SimulatedPreloadNetwork::SimulatedPreloadNetwork(SimulatedPreloadSettings settings,
                                                 MainThreadPost post,
                                                 std::shared_ptr<AdPresenter> presenter)
    : settings_(std::move(settings)),
      presenter_(presenter ? std::move(presenter) : adPresenter()),
      delivery_(post ? std::move(post) : enginePost()) {}

void SimulatedPreloadNetwork::load(Slot& slot, const AdReadiness& readiness) {
    // One ad of each kind at a time: asking again while one is ready or on its way is harmless.
    if (slot.ready || slot.loading) return;
    switch (readiness.kind) {
        case AdReadiness::Kind::Never:
            return;
        case AdReadiness::Kind::After:
            slot.loading = true;
            delivery_.after(readiness.seconds, [&slot] {
                slot.loading = false;
                slot.ready = true;
            });
            return;
        case AdReadiness::Kind::Fails:
            slot.loading = true;
            delivery_.after(readiness.seconds, [&slot] { slot.loading = false; });
            return;
    }
}

void SimulatedPreloadNetwork::show(Slot& slot, AdFormat format) {
    if (!slot.ready) return;
    slot.ready = false;
    presenter_->showFullScreen(format, {});
}

void SimulatedPreloadNetwork::preloadInterstitial() {
    load(interstitial_, settings_.interstitial);
}
void SimulatedPreloadNetwork::showInterstitial() {
    show(interstitial_, AdFormat::Interstitial);
}
void SimulatedPreloadNetwork::loadRewardedVideo() {
    load(rewarded_, settings_.rewardedVideo);
}
void SimulatedPreloadNetwork::showRewardedVideo() {
    show(rewarded_, AdFormat::RewardedVideo);
}

}  // namespace iron
