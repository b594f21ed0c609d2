// FrameClockAds: ad networks whose ads are ready after a number of frames, for repeatable runs.
//
// The simulated networks get ready after wall-clock seconds on threads of their own, so two
// runs of the same inputs would see ads at different frames. Headless runs install the
// scripted doubles instead and let this clock make every requested ad ready a fixed number
// of frames after the run saw it requested. Shown ads are written to the log and a shown
// interstitial closes in the same tick, as the simulated ones do when headless.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/adnet/scripted_networks.h"

namespace iron {

class FrameClockAds {
  public:
    explicit FrameClockAds(int readyAfterFrames = 60);
    /// Makes these doubles the game's ad networks.
    void install();
    /// Once a frame, after the frame: ads requested long enough ago become ready.
    void tick();
    /// Ads shown so far (interstitials and videos of every network).
    int shows() const;

  private:
    static constexpr size_t kJournalRoom = 4096;
    /// Characters a journal line holds without growing: the calls and a placement name.
    static constexpr size_t kCallRoom = 64;
    ScriptedAdNetworks doubles_;
    int readyAfter_;
    int frame_ = 0;
    int firstRequestFrame_ = -1;
    size_t journalSeen_ = 0;
    std::vector<std::pair<std::weak_ptr<ScriptedInterstitialAd>, int>> pending_;
    size_t interstitialsSeen_ = 0;
    std::vector<int> showsSeen_;  // per interstitial, the shows already closed
    std::string logLine_;         // the "ad: ..." line being written, kept for its room
};

}  // namespace iron
