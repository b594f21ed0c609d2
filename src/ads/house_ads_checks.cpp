// The house ads' checks for `ironshift check`: enough pictures, and a link for each.
#include "ads/house_ads_checks.h"

#include <string>

#include "ads/custom_ads_controller.h"
#include "ads/show_ads.h"
#include "platform/data/data.h"

namespace iron {

namespace {

// Registers two checks that walk the house-ad components by registered name and report picture and
// link lists of the wrong size, worded with the right singular or plural. The checks only read the
// components.
std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void registerHouseAdsChecks() {
    // ShowAds alternates between pictures 0 and 1, and each needs its link.
    registerGameCheck("ShowAds.pictures", [](GameCheckContext& c) {
        for (Component* comp : c.componentsOf("ShowAds")) {
            // The cast is unchecked and relies on the name being registered for this very type in
            // `registerAdsComponents`.
            const auto& ads = static_cast<const ShowAds&>(*comp);
            if (ads.AdsSprite.size() < 2)
                c.report(ads, "AdsSprite",
                         "has " + counted(ads.AdsSprite.size(), "picture", "pictures") +
                             "; the house ad alternates between two");
            // Tested apart from the pictures, so one component can get both reports. More than two
            // entries pass.
            if (ads.Adsurl.size() < 2)
                c.report(ads, "Adsurl",
                         "has " + counted(ads.Adsurl.size(), "link", "links") +
                             "; each of the two pictures needs one");
        }
    });
    registerGameCheck("CustomAdsController.pictures", [](GameCheckContext& c) {
        for (Component* comp : c.componentsOf("CustomAdsController")) {
            const auto& ads = static_cast<const CustomAdsController&>(*comp);
            if (ads.AdSprites.empty())
                c.report(ads, "AdSprites", "has no picture; the panel needs at least one");
            // Surplus links are reported as well as absent ones: 3 pictures and 1 link give "has 1
            // link for 3 pictures". With both lists empty, only the picture report appears.
            if (ads.AdsUrl.size() != ads.AdSprites.size())
                c.report(ads, "AdsUrl",
                         "has " + counted(ads.AdsUrl.size(), "link", "links") + " for " +
                             counted(ads.AdSprites.size(), "picture", "pictures") +
                             "; each picture needs one");
        }
    });
}

}  // namespace iron
