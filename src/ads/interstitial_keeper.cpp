// Replaced interstitials kept until they have closed or their load has ended.
#include "ads/interstitial_keeper.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace iron::interstitial_keeper {

namespace {

struct Followed {
    InterstitialAd* ad = nullptr;
    /// Set once a newer request has replaced it; until then the manager owns it.
    std::shared_ptr<InterstitialAd> kept;
    int ownHandlers = 0;
    int logHandlers = 0;
    ComponentHandle listener;
    bool loading = true;
    bool shown = false;
    bool closed = false;

    /// Nothing more worth waiting for: a shown ad has closed; an unshown one has finished
    /// loading, or nobody is left to hear how its load ends.
    bool over() const {
        if (shown) return closed;
        return !loading || logHandlers == 0 || !listener;
    }
};

std::vector<std::shared_ptr<Followed>>& followed() {
    static std::vector<std::shared_ptr<Followed>> list;
    return list;
}

std::shared_ptr<Followed> find(const InterstitialAd& ad) {
    for (const auto& f : followed())
        if (f->ad == &ad) return f;
    return nullptr;
}

void drop(const std::shared_ptr<Followed>& f) {
    std::erase(followed(), f);
}

void release(const std::shared_ptr<Followed>& f) {
    drop(f);
    InterstitialAd& ad = *f->kept;
    if (f->logHandlers) ad.removeHandlers(f->logHandlers);
    ad.removeHandlers(f->ownHandlers);
    ad.destroy();
}

/// After an event of a kept ad: once it is over it goes, in the next main-thread turn, since
/// the ad is still inside its own event now.
void settle(const std::shared_ptr<Followed>& f) {
    if (!f->kept || !f->over()) return;
    std::weak_ptr<Followed> later = f;
    engine().post([later] {
        auto still = later.lock();
        auto& all = followed();
        if (still && std::find(all.begin(), all.end(), still) != all.end()) release(still);
    });
}

}  // namespace

void follow(InterstitialAd& ad) {
    auto f = std::make_shared<Followed>();
    f->ad = &ad;
    std::weak_ptr<Followed> watch = f;
    auto loadEnded = [watch] {
        if (auto w = watch.lock()) {
            w->loading = false;
            settle(w);
        }
    };
    InterstitialEvents events;
    events.loaded = [loadEnded](InterstitialAd&, const AdEventArgs&) { loadEnded(); };
    events.failedToLoad = [loadEnded](InterstitialAd&, const AdFailedToLoadArgs&) { loadEnded(); };
    events.closed = [watch](InterstitialAd&, const AdEventArgs&) {
        if (auto w = watch.lock()) {
            w->closed = true;
            settle(w);
        }
    };
    f->ownHandlers = ad.addHandlers(std::move(events));
    followed().push_back(std::move(f));
}

void noteShown(const InterstitialAd& ad) {
    if (auto f = find(ad)) f->shown = true;
}

void retire(std::shared_ptr<InterstitialAd> ad, int logHandlers, ComponentHandle listener) {
    if (!ad) return;
    // Kept ones whose manager has gone meanwhile may have stopped being worth the wait.
    const auto list = followed();
    for (const auto& f : list)
        if (f->kept && f->over()) release(f);

    std::shared_ptr<Followed> f = find(*ad);
    if (!f) {
        ad->destroy();
        return;
    }
    f->kept = std::move(ad);
    f->logHandlers = logHandlers;
    f->listener = std::move(listener);
    if (f->over()) release(f);
}

void forget(const InterstitialAd& ad) {
    if (auto f = find(ad)) {
        f->ad->removeHandlers(f->ownHandlers);
        drop(f);
    }
}

size_t kept() {
    auto& all = followed();
    return size_t(
        std::count_if(all.begin(), all.end(), [](const auto& f) { return bool(f->kept); }));
}

void releaseAll() {
    const auto list = followed();
    for (const auto& f : list)
        if (f->kept)
            release(f);
        else
            drop(f);
}

}  // namespace iron::interstitial_keeper
