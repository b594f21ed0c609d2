// The battle manager's calls into the tracked-vehicle controller and the ad manager.
#include "battle/links.h"

#include "platform/engine/scene_object.h"

namespace iron {

void followWithChaseCamera(SceneObject&) {}
void showVidnetAd() {}
void showInterstitial() {}
void openRatingPage() {}

}  // namespace iron
