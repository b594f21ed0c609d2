// What the menu screens ask of the main menu and the ad manager, wherever the designer put them.
#pragma once

#include "platform/engine/handle.h"

namespace iron {

/// The main menu's click; nothing when the scene has no main menu.
void playMenuClick();
/// Hides the banner ad; nothing when the scene has no ad manager.
void hideBannerAd();
/// Shows the interstitial ad; nothing when the scene has no ad manager.
void showInterstitialAd();
/// Switches a panel on or off; an unset panel is left alone (optional panels).
void setShown(const ObjectRef& panel, bool on);

}  // namespace iron
