// What the battle manager asks of other modules: the chase camera, the ads, the rating page.
//
// Each is one call in one place, and each does nothing when the scene has no one to answer
// (a battle without an ad manager, a test scene without a chase camera).
#pragma once

namespace iron {

class SceneObject;

/// The tracked-vehicle controller's chase camera follows `vehicle`.
void followWithChaseCamera(SceneObject& vehicle);
/// The ad manager's video ad (a win, "home").
void showVidnetAd();
/// The ad manager's interstitial (a loss, "pause").
void showInterstitial();
/// Opens the ad manager's rating link in the player's browser or store.
void openRatingPage();

}  // namespace iron
