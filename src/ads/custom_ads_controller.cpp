// The cross-promotion panel: a random picture, the game frozen, a close control after 3 real
// seconds.
#include "ads/custom_ads_controller.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron {

// Shows a random picture on a panel and freezes the game with a time scale of 0, while a routine
// running on real time brings up the close control. The index in `rand` ties the picture chosen by
// `ShowCustomAds` to the link `OpenUrl` opens. Both ways out, `Cross` and `OpenUrl`, hide the
// panel and set the scale to 1, whatever it was before.
void CustomAdsController::onActivate() {
    instance = Ref<CustomAdsController>(this);
}

void CustomAdsController::ShowCustomAds() {
    // Leaves before the game is frozen, and keeps the upper bound below from becoming -1.
    if (AdSprites.empty()) {
        log::warning("CustomAdsController on " + object().path() +
                     ": AdSprites has no picture; nothing shown");
        return;
    }
    // The upper bound is the last valid index: 3 pictures give 0 and 2.
    rand = Random::shared().range(0, int(AdSprites.size()) - 1);
    IRON_REQUIRED(CustomAdsPanel).setActive(true);
    IRON_REQUIRED(BannerAdImage).picture = AdSprites[size_t(rand)];
    // Real time: the panel freezes the game, and the player must still be able to close it.
    startRoutine(ShowCrossButton());
    frameTime().setTimeScale(0);
}

Routine CustomAdsController::ShowCrossButton() {
    co_await realSeconds(kCloseDelaySeconds);
    IRON_REQUIRED(CrossBtn).setActive(true);
}

void CustomAdsController::Cross() {
    frameTime().setTimeScale(1);
    IRON_REQUIRED(CustomAdsPanel).setActive(false);
}

void CustomAdsController::OpenUrl() {
    // The sign is tested first because a negative value cast to `size_t` turns huge. With 3
    // pictures and 2 links, picture 2 only logs a warning, and the panel still closes so the game
    // resumes.
    if (rand >= 0 && size_t(rand) < AdsUrl.size())
        engine().platform().openUrl(AdsUrl[size_t(rand)]);
    else
        log::warning("CustomAdsController on " + object().path() +
                     ": AdsUrl has no link for picture " + std::to_string(rand) + " (it has " +
                     std::to_string(AdsUrl.size()) + ")");
    IRON_REQUIRED(CustomAdsPanel).setActive(false);
    frameTime().setTimeScale(1);
}

void CustomAdsController::describe(TypeBuilder<CustomAdsController>& t) {
    t.field("CustomAdsPanel", &CustomAdsController::CustomAdsPanel, FieldFlag::Required);
    t.field("CrossBtn", &CustomAdsController::CrossBtn, FieldFlag::Required);
    t.field("BannerAdImage", &CustomAdsController::BannerAdImage, FieldFlag::Required);
    t.field("AdSprites", &CustomAdsController::AdSprites, FieldFlag::Required);
    t.field("AdsUrl", &CustomAdsController::AdsUrl, FieldFlag::Required);
    t.field("rand", &CustomAdsController::rand);
    t.method("ShowCustomAds", &CustomAdsController::ShowCustomAds);
    t.method("Cross", &CustomAdsController::Cross);
    t.method("OpenUrl", &CustomAdsController::OpenUrl);
}

}  // namespace iron
