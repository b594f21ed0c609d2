// The simulated video network: loading after start-up, and show results from the network's thread.
#include "platform/adnet/simulated_video_network.h"

namespace iron {

// Simulates one video slot that is filled by initialise and emptied by either form of show.
// Results travel through the delivery object to the handler, with Failed for an empty slot and the
// configured outcome otherwise. No show reloads the slot, so initialise has to be called again for
// the next video.
SimulatedVideoNetwork::SimulatedVideoNetwork(SimulatedVideoSettings settings, MainThreadPost post,
                                             std::shared_ptr<AdPresenter> presenter)
    : settings_(std::move(settings)),
      presenter_(presenter ? std::move(presenter) : adPresenter()),
      delivery_(post ? std::move(post) : enginePost()) {}

void SimulatedVideoNetwork::initialise(const std::string& gameId) {
    gameId_ = gameId;
    initialised_ = true;
    // A repeated call neither restarts a running load nor replaces a ready video. After a failed
    // load both flags are false, so calling again retries.
    if (ready_ || loading_) return;
    const AdReadiness& r = settings_.video;
    if (r.kind == AdReadiness::Kind::Never) return;
    loading_ = true;
    delivery_.after(r.seconds, [this, ok = r.kind == AdReadiness::Kind::After] {
        loading_ = false;
        ready_ = ok;
    });
}

void SimulatedVideoNetwork::show() {
    if (!ready_) return;
    ready_ = false;
    presenter_->showFullScreen(AdFormat::Video, {});
}

void SimulatedVideoNetwork::show(const std::string& placement, ShowResultHandler onResult) {
    auto deliver = [this](ShowResultHandler handler, ShowResult result) {
        if (handler) delivery_.now([handler = std::move(handler), result] { handler(result); });
    };
    if (!ready_) {
        deliver(std::move(onResult), ShowResult::Failed);
        return;
    }
    ready_ = false;
    const AdFormat format =
        placement == kRewardedVideoPlacement ? AdFormat::RewardedVideo : AdFormat::Video;
    std::weak_ptr<int> life = life_;
    presenter_->showFullScreen(
        format, [this, life, deliver, onResult = std::move(onResult)](AdEnding) mutable {
            if (!life.expired()) deliver(std::move(onResult), settings_.outcome);
        });
}

}  // namespace iron
