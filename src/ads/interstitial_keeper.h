// The ad manager's interstitials after a newer request has replaced them: kept until they have
// nothing more to report, then destroyed.
//
// Every interstitial request replaces the interstitial object, often the very moment it was shown.
// A replaced one is not destroyed while it may still speak: one on show stays until it has closed,
// one still loading for a manager that logs its events stays until its load has ended (loaded or
// failed to load); any other is destroyed at once. So the first interstitial of a manager logs
// its "opening" and "closed", and nothing lingers once it is over. A kept one is destroyed through
// its network, every handler removed first, in the main-thread turn after its last event (never
// inside it). Main thread only; the state is process-wide, like the manager's ad objects.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/adnet/ad_networks.h"
#include "platform/engine/handle.h"

namespace iron::interstitial_keeper {

/// Starts following a freshly made interstitial, before its load is asked for.
void follow(InterstitialAd& ad);
/// The manager has just shown `ad`.
void noteShown(const InterstitialAd& ad);
/// Takes over `ad`, which a newer request replaces. `logHandlers` is the handler set the
/// manager attached for its log (0 for none), `listener` the manager they report to: a load
/// that nobody is left to hear is not waited for.
void retire(std::shared_ptr<InterstitialAd> ad, int logHandlers, ComponentHandle listener);
/// Stops following `ad`, which its owner destroys itself.
void forget(const InterstitialAd& ad);
/// Replaced interstitials kept for now.
size_t kept();
/// Destroys every kept one and forgets them all (the module's reset).
void releaseAll();

}  // namespace iron::interstitial_keeper
