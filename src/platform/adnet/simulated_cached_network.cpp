// The simulated cached-ad network: its start-up, its own cache, and the six events.
#include "platform/adnet/simulated_cached_network.h"

namespace iron {

// Plays the part of an ad network that starts itself: the constructor hands the start-up result to
// the delivery object, and a successful start begins caching if auto-caching is already on by
// then. One cached ad serves whatever location is asked for, tracked by a pair of flags for ready
// and on its way. Showing spends the ad, and leaving it reports the ending and starts the next
// load under auto-caching.
SimulatedCachedAdNetwork::SimulatedCachedAdNetwork(SimulatedCachedSettings settings,
                                                   MainThreadPost post,
                                                   std::shared_ptr<AdPresenter> presenter)
    : settings_(std::move(settings)),
      presenter_(presenter ? std::move(presenter) : adPresenter()),
      delivery_(post ? std::move(post) : enginePost()) {
    // The network starts itself with its own application id and signature.
    delivery_.now([this, ok = settings_.startsUp] {
        started_ = ok;
        emit(&CachedAdEvents::initialised, ok);
        if (started_ && autoCache_) cache();
    });
}

template <class Member, class... Args>
void SimulatedCachedAdNetwork::emit(Member member, const Args&... args) {
    handlers_.forEach([&](const CachedAdEvents& e) {
        if (e.*member) (e.*member)(args...);
    });
}

// Switching this on before start-up has finished only records the wish; the start-up step reads
// the flag and caches then.
void SimulatedCachedAdNetwork::setAutoCacheAds(bool on) {
    autoCache_ = on;
    if (on && started_) cache();
}

// Does nothing while an ad is ready or loading, so callers may ask freely. A failed load clears
// the loading flag without retrying; the next request tries again.
void SimulatedCachedAdNetwork::cache() {
    if (cached_ || caching_) return;
    const AdReadiness& r = settings_.interstitial;
    switch (r.kind) {
        case AdReadiness::Kind::Never:
            return;
        case AdReadiness::Kind::After:
            caching_ = true;
            delivery_.after(r.seconds, [this] {
                caching_ = false;
                cached_ = true;
                emit(&CachedAdEvents::interstitialCached, std::string(kDefaultLocation));
            });
            return;
        case AdReadiness::Kind::Fails:
            caching_ = true;
            delivery_.after(r.seconds, [this] {
                caching_ = false;
                emit(&CachedAdEvents::failedToLoadInterstitial, std::string(kDefaultLocation),
                     CachedAdError::NoAdFound);
            });
            return;
    }
}

void SimulatedCachedAdNetwork::fail(const std::string& location, CachedAdError error) {
    delivery_.now([this, location, error] {
        emit(&CachedAdEvents::failedToLoadInterstitial, location, error);
    });
}

void SimulatedCachedAdNetwork::showInterstitial(const std::string& location) {
    if (!started_) return fail(location, CachedAdError::NotStarted);
    if (!cached_) {
        fail(location, CachedAdError::NoAdFound);
        if (autoCache_) cache();
        return;
    }
    // Cleared before the ad appears, so the reload after it isn't turned away, and a second show
    // in the meantime reports NoAdFound.
    cached_ = false;
    std::weak_ptr<int> life = life_;
    presenter_->showFullScreen(AdFormat::Interstitial, [this, life, location](AdEnding ending) {
        // The presenter is shared and can outlive this network, so the token is checked before
        // anything reaches through this.
        if (life.expired()) return;
        delivery_.now([this, location, ending] {
            if (ending == AdEnding::Clicked)
                emit(&CachedAdEvents::interstitialClicked, location);
            else
                emit(&CachedAdEvents::interstitialClosed, location);
            emit(&CachedAdEvents::interstitialDismissed, location);
            if (autoCache_) cache();
        });
    });
}

}  // namespace iron
