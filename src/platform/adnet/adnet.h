// The ad network layer: the operations of the game's four ad networks, simulated by default.
//
// What it offers: one interface per kind of network, with exactly the operations the game
// uses. `AdUnitNetwork`: initialise, banners (create, load, show, hide, destroy) and
// interstitials (create, load, is loaded, show, destroy; events loaded, failed to load,
// opening, closed, leaving the application). `PreloadNetwork`: initialise, preload / has /
// show an interstitial, load / is ready / show a rewarded video. `CachedAdNetwork`:
// auto-caching, show at a location; events initialised, failed to load, dismissed, closed,
// clicked, cached. `VideoNetwork`: initialise, is ready, show, show with a result (failed,
// skipped, finished). Simulated networks (the default, `adNetworks()`) run a thread of their
// own per network (per banner and interstitial object) and show their ads through an
// `AdPresenter`: logged as "ad shown: interstitial" when headless, a panel on the desktop.
// Scripted doubles (scripted_networks.h) let tests decide readiness and fire events.
//
// Who calls it, when: the game's ad manager, on the main thread. Every event and result of a
// simulated network is produced on the network's thread and reaches the game only through
// the main-thread queue, so handlers run on the main thread in step 2 of a frame. After an ad
// or a network is destroyed none of its events arrive. Ids and keys pass through the
// operations and settings and are never written to the log.
#pragma once

#include "platform/adnet/ad_network_set.h"
#include "platform/adnet/ad_networks.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/adnet/ad_types.h"
#include "platform/adnet/scripted_networks.h"
#include "platform/adnet/simulated_ad_unit_network.h"
#include "platform/adnet/simulated_cached_network.h"
#include "platform/adnet/simulated_preload_network.h"
#include "platform/adnet/simulated_settings.h"
#include "platform/adnet/simulated_video_network.h"
