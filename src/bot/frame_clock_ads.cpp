// FrameClockAds: readiness by frame count, and the log lines of what was shown.
#include "bot/frame_clock_ads.h"

#include "platform/adnet/ad_network_set.h"
#include "platform/core/log.h"

namespace iron {

FrameClockAds::FrameClockAds(int readyAfterFrames) : readyAfter_(readyAfterFrames) {
    // The journal's room up to the length it is cut back at, each line with room for the
    // longest call, so the calls of a run allocate nothing frame after frame.
    doubles_.journal->reserve(kJournalRoom + 1, kCallRoom);
    logLine_.reserve(kCallRoom + 8);
}

void FrameClockAds::install() {
    installAdNetworks(asAdNetworks(doubles_));
}

void FrameClockAds::tick() {
    ++frame_;
    auto& interstitials = doubles_.adUnits->interstitials;
    for (; interstitialsSeen_ < interstitials.size(); ++interstitialsSeen_)
        pending_.emplace_back(interstitials[interstitialsSeen_], frame_ + readyAfter_);
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto ad = it->first.lock();
        if (!ad || ad->destroyed) {
            it = pending_.erase(it);
        } else if (frame_ >= it->second) {
            ad->fireLoaded();
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The networks without ad objects are ready a while after the first request of the run.
    AdCallJournal& journal = *doubles_.journal;
    if (firstRequestFrame_ < 0 && !journal.empty()) firstRequestFrame_ = frame_;
    if (firstRequestFrame_ >= 0 && frame_ >= firstRequestFrame_ + readyAfter_) {
        doubles_.preload->interstitialReady = true;
        doubles_.preload->rewardedReady = true;
        doubles_.video->ready = true;
    }
    for (; journalSeen_ < journal.size(); ++journalSeen_) {
        const std::string& call = journal[journalSeen_];
        if (call == "interstitial.show" || call == "preload.showInterstitial" ||
            call.starts_with("cached.showInterstitial") || call.starts_with("video.show") ||
            call == "preload.showRewardedVideo") {
            logLine_.assign("ad: ").append(call);
            log::plain(logLine_);
        }
    }
    // A shown interstitial is left at once, as the simulated one is when headless.
    showsSeen_.resize(interstitials.size(), 0);
    for (size_t i = 0; i < interstitials.size(); ++i)
        for (ScriptedInterstitialAd& ad = *interstitials[i]; showsSeen_[i] < ad.shows;
             ++showsSeen_[i]) {
            ad.fireOpening();
            ad.fireClosed();
        }
    // The journal is only for reading here; keep it short in long runs.
    if (journal.size() > kJournalRoom) {
        journal.clear();
        journalSeen_ = 0;
    }
}

int FrameClockAds::shows() const {
    int n = doubles_.preload->interstitialShows + doubles_.preload->rewardedShows +
            doubles_.video->shows + int(doubles_.video->placements.size()) +
            int(doubles_.cached->shownAt.size());
    for (const auto& i : doubles_.adUnits->interstitials) n += i->shows;
    return n;
}

}  // namespace iron
