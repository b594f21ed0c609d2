// The alternating house ad: the next picture, its close control after 2 s of game time, its link.
#include "ads/show_ads.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"

namespace iron {

// Keeps a panel and its close control hidden until asked for, then runs one showing at a time.
// ShowcharBoost advances the shared AdsNumber, puts that picture on the Ads image and starts the
// delay that brings up the close control. Close_Show_Ads reads the same AdsNumber to find the
// link, then hides both objects. The two meet in closeDelay_, which either of them stops before
// going on.
void ShowAds::onFirstFrame() {
    instance = Ref<ShowAds>(this);
    IRON_REQUIRED(Ads).setActive(false);
    IRON_REQUIRED(CloseButton).setActive(false);
}

void ShowAds::ShowcharBoost() {
    // The number moves before it is used: from the starting 0 the first showing takes picture 1,
    // the second reaches 2 and wraps to 0.
    AdsNumber += 1;
    if (AdsNumber > 1) AdsNumber = 0;

    SceneObject& ads = IRON_REQUIRED(Ads);
    Image* image = ads.get<Image>();
    if (!image)
        log::warning("ShowAds on " + object().path() + ": Ads (" + ads.path() +
                     ") has no Image to show the picture");
    else if (size_t(AdsNumber) >= AdsSprite.size())
        log::warning("ShowAds on " + object().path() + ": AdsSprite has no picture " +
                     std::to_string(AdsNumber) + " (it has " + std::to_string(AdsSprite.size()) +
                     "); the picture stays as it was");
    else
        image->picture = AdsSprite[size_t(AdsNumber)];
    // The panel opens even when no picture could be set; the two warnings above do not end the
    // showing.
    ads.setActive(true);

    // One close delay per showing: a new showing starts its 2 s afresh.
    stopRoutine(closeDelay_);
    // The id is kept so that a later showing or a close can cancel this wait.
    closeDelay_ = startRoutine(ShowCloseButton());
}

Routine ShowAds::ShowCloseButton() {
    co_await seconds(kCloseDelaySeconds);
    IRON_REQUIRED(CloseButton).setActive(true);
}

void ShowAds::Close_Show_Ads(std::string name) {
    if (name == "showads") {
        // Even without a link for this picture the ad still closes below; just the opening is
        // skipped.
        if (size_t(AdsNumber) < Adsurl.size())
            engine().platform().openUrl(Adsurl[size_t(AdsNumber)]);
        else
            log::warning("ShowAds on " + object().path() + ": Adsurl has no link for picture " +
                         std::to_string(AdsNumber) + " (it has " + std::to_string(Adsurl.size()) +
                         ")");
    }
    // A closed ad must not have its close control pop up alone afterwards.
    stopRoutine(closeDelay_);
    IRON_REQUIRED(Ads).setActive(false);
    IRON_REQUIRED(CloseButton).setActive(false);
}

void ShowAds::describe(TypeBuilder<ShowAds>& t) {
    t.field("Ads", &ShowAds::Ads, FieldFlag::Required);
    t.field("CloseButton", &ShowAds::CloseButton, FieldFlag::Required);
    t.field("AdsSprite", &ShowAds::AdsSprite, FieldFlag::Required);
    t.field("Adsurl", &ShowAds::Adsurl, FieldFlag::Required);
    t.method("ShowcharBoost", &ShowAds::ShowcharBoost);
    t.method("Close_Show_Ads", &ShowAds::Close_Show_Ads);
}

}  // namespace iron
