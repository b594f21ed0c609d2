// The simulated ad-unit network: loads that finish after the set delay, shows through the
// presenter.
#include "platform/adnet/simulated_ad_unit_network.h"

namespace iron {

namespace {
// Simulates banners and interstitials whose loads finish, fail or never answer, as their readiness
// setting says. The network hands its settings, post function and presenter to each ad it creates,
// and each ad times its own events on its own delivery. A load marks the ad loaded from a
// delivered event, and showing goes through the presenter. Destroying an ad closes its delivery,
// so nothing still queued reaches it. Without a post function the engine's queue is used, so an
// engine must be running when the network is built.
MainThreadPost orEngine(MainThreadPost post) {
    return post ? std::move(post) : enginePost();
}
std::shared_ptr<AdPresenter> orShared(std::shared_ptr<AdPresenter> p) {
    return p ? std::move(p) : adPresenter();
}
}  // namespace

// ---- banner

SimulatedBannerAd::SimulatedBannerAd(std::string adUnitId, AdReadiness readiness,
                                     MainThreadPost post, std::shared_ptr<AdPresenter> presenter)
    : adUnitId_(std::move(adUnitId)),
      readiness_(std::move(readiness)),
      presenter_(std::move(presenter)),
      delivery_(std::move(post)) {}

SimulatedBannerAd::~SimulatedBannerAd() {
    destroy();
}

void SimulatedBannerAd::load(const AdRequest&) {
    // With Never or Fails the banner stays as it is and nothing is reported.
    if (destroyed_ || readiness_.kind != AdReadiness::Kind::After) return;
    // The bare `this` relies on destroy closing the delivery, which drops the event if it has not
    // run yet.
    delivery_.after(readiness_.seconds, [this] {
        loaded_ = true;
        refresh();
    });
}

void SimulatedBannerAd::show() {
    if (destroyed_) return;
    // Kept even while the load is pending; the load's own refresh takes it into account later.
    visible_ = true;
    refresh();
}

void SimulatedBannerAd::hide() {
    if (destroyed_) return;
    visible_ = false;
    refresh();
}

void SimulatedBannerAd::destroy() {
    if (destroyed_) return;
    // Closed first so that no pending load can still arrive; refresh comes last so that it works
    // from the final state.
    delivery_.close();
    destroyed_ = true;
    refresh();
}

void SimulatedBannerAd::refresh() {
    const bool want = isVisible();
    // The presenter hears of changes only, so a second show in a row does not reach it.
    if (want == onScreen_) return;
    onScreen_ = want;
    presenter_->setBannerVisible(want);
}

// ---- interstitial

SimulatedInterstitialAd::SimulatedInterstitialAd(std::string adUnitId, AdReadiness readiness,
                                                 MainThreadPost post,
                                                 std::shared_ptr<AdPresenter> presenter)
    : adUnitId_(std::move(adUnitId)),
      readiness_(std::move(readiness)),
      presenter_(std::move(presenter)),
      delivery_(std::move(post)) {}

SimulatedInterstitialAd::~SimulatedInterstitialAd() {
    destroy();
}

// The member pointer picks which handler of each set to call, so one loop serves events with
// different argument types.
template <class Member, class Args>
void SimulatedInterstitialAd::emit(Member member, const Args& args) {
    handlers_.forEach([&](const InterstitialEvents& e) {
        if (e.*member) (e.*member)(*this, args);
    });
}

void SimulatedInterstitialAd::load(const AdRequest&) {
    if (destroyed_) return;
    switch (readiness_.kind) {
        case AdReadiness::Kind::Never:
            return;
        case AdReadiness::Kind::After:
            delivery_.after(readiness_.seconds, [this] {
                // Set before the event goes out; a handler that calls show at once would otherwise
                // be turned away by its loaded check.
                loaded_ = true;
                emit(&InterstitialEvents::loaded, AdEventArgs{});
            });
            return;
        case AdReadiness::Kind::Fails:
            delivery_.after(readiness_.seconds, [this, message = readiness_.failure] {
                emit(&InterstitialEvents::failedToLoad, AdFailedToLoadArgs{message});
            });
            return;
    }
}

void SimulatedInterstitialAd::show() {
    if (destroyed_ || !loaded_) return;
    loaded_ = false;  // one load, one show
    // Queued before the presenter is called, because a presenter may end the ad inside
    // showFullScreen; the other order could put closed ahead of opening.
    delivery_.now([this] { emit(&InterstitialEvents::opening, AdEventArgs{}); });
    std::weak_ptr<int> life = life_;
    presenter_->showFullScreen(AdFormat::Interstitial, [this, life](AdEnding ending) {
        // The presenter may keep this callback longer than the ad exists, so `life` is checked
        // before any member is touched.
        if (life.expired()) return;
        if (ending == AdEnding::Clicked)
            delivery_.now([this] { emit(&InterstitialEvents::leavingApplication, AdEventArgs{}); });
        // A click gives leavingApplication and then closed; a plain close gives closed alone.
        delivery_.now([this] { emit(&InterstitialEvents::closed, AdEventArgs{}); });
    });
}

void SimulatedInterstitialAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // Disarms a callback the presenter still holds, while closing the delivery drops the events
    // already queued.
    life_.reset();
    delivery_.close();
}

// ---- network

SimulatedAdUnitNetwork::SimulatedAdUnitNetwork(SimulatedAdUnitSettings settings,
                                               MainThreadPost post,
                                               std::shared_ptr<AdPresenter> presenter)
    : settings_(std::move(settings)),
      post_(orEngine(std::move(post))),
      presenter_(orShared(std::move(presenter))) {}

void SimulatedAdUnitNetwork::initialise(const std::string& appId) {
    appId_ = appId;
    initialised_ = true;
}

std::shared_ptr<BannerAd> SimulatedAdUnitNetwork::createBanner(const std::string& adUnitId,
                                                               BannerSize, BannerPosition) {
    // Size and position have no effect here, since the presenter is told only whether a banner is
    // visible.
    return std::make_shared<SimulatedBannerAd>(adUnitId, settings_.banner, post_, presenter_);
}

std::shared_ptr<InterstitialAd> SimulatedAdUnitNetwork::createInterstitial(
    const std::string& adUnitId) {
    return std::make_shared<SimulatedInterstitialAd>(adUnitId, settings_.interstitial, post_,
                                                     presenter_);
}

}  // namespace iron
