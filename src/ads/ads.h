// The ads module: the mediation over the ad networks (AdsManager) and the house ads.
//
// Who calls it, when: `registerAdsComponents()` once at start-up (and in tests) before any
// scene is built. What it keeps process-wide: the manager's `instance`, the AdMob banner and
// interstitial objects; `resetAdsState()` restores their launch values (tests).
#pragma once

#include <functional>

#include "platform/engine/component.h"

namespace iron {

/// Called after a finished rewarded video paid into a wallet, so the wallet texts on screen can
/// show it: the menus register it (the ads never build on the menus). Replaces the last one.
void setRewardPaidHook(std::function<void()> hook);

/// Registers every ads component. Safe to call more than once.
void registerAdsComponents();
/// Back to the launch state of the module's process-wide values (tests).
void resetAdsState();

}  // namespace iron
