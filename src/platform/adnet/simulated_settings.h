// Settings of the simulated ad networks: how soon each kind of ad is ready, how videos end, ids.
#pragma once

#include <string>

#include "platform/adnet/ad_types.h"

namespace iron {

/// How a simulated load goes: ready after some seconds, never ready, or failing after some
/// seconds with a message.
struct AdReadiness {
    enum class Kind { After, Never, Fails };
    Kind kind = Kind::After;
    double seconds = 1.0;
    std::string failure = "No fill";

    static AdReadiness after(double s) { return AdReadiness{Kind::After, s, "No fill"}; }
    static AdReadiness never() { return AdReadiness{Kind::Never, 0, "No fill"}; }
    static AdReadiness fails(double s = 0, std::string message = "No fill") {
        return AdReadiness{Kind::Fails, s, std::move(message)};
    }
};

struct SimulatedAdUnitSettings {
    AdReadiness banner;
    AdReadiness interstitial;
};

struct SimulatedPreloadSettings {
    /// The network's SDK key: it comes with the build, and no operation passes it.
    std::string sdkKey;
    AdReadiness interstitial;
    AdReadiness rewardedVideo;
};

struct SimulatedCachedSettings {
    /// The network's own start-up takes these, not the game's operations.
    std::string appId;
    std::string appSignature;
    /// The status its start-up reports.
    bool startsUp = true;
    AdReadiness interstitial;
};

struct SimulatedVideoSettings {
    AdReadiness video;
    /// How a video shown with a result handler ends once the player has left it.
    ShowResult outcome = ShowResult::Finished;
};

/// All four together, as the game's start-up sets them.
struct SimulatedAdSettings {
    SimulatedAdUnitSettings adUnits;
    SimulatedPreloadSettings preload;
    SimulatedCachedSettings cached;
    SimulatedVideoSettings video;
};

}  // namespace iron
