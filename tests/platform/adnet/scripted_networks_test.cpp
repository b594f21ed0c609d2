// The doubles: one journal across the networks, and handlers fired as often as they were attached.
#include "platform/adnet/scripted_networks.h"

#include <gtest/gtest.h>

namespace iron {
namespace {

// Checks the scripted ad doubles themselves. Calls on different networks, and on the banner made
// by one of them, land in one shared journal, so a single comparison fixes their order, readiness
// queries included. Readiness is a flag the test sets, and events and show results arrive only
// when the test fires them.
TEST(ScriptedAds, JournalKeepsTheOrderAcrossNetworksAndTheTestDecidesReadiness) {
    ScriptedAdNetworks d;
    d.adUnits->initialise("app-id");
    auto banner = d.adUnits->createBanner("banner-id", BannerSize::Smart, BannerPosition::Top);
    banner->load(d.adUnits->buildRequest());
    d.preload->rewardedReady = true;
    EXPECT_TRUE(d.preload->isRewardedVideoReady());
    EXPECT_FALSE(d.video->isReady());
    banner->hide();
    EXPECT_EQ(*d.journal,
              (AdCallJournal{"adUnits.initialise", "adUnits.createBanner", "adUnits.buildRequest",
                             "banner.load", "preload.isRewardedVideoReady", "video.isReady",
                             "banner.hide"}));
    EXPECT_EQ(d.adUnits->appId, "app-id");
    EXPECT_EQ(d.adUnits->banners.at(0)->adUnitId, "banner-id");
    EXPECT_FALSE(d.adUnits->banners.at(0)->visible);
}

TEST(ScriptedAds, EventsReachEveryAttachedSetAndResultsAwaitTheTest) {
    ScriptedAdNetworks d;
    int closed = 0;
    CachedAdEvents e;
    e.interstitialClosed = [&](const std::string& location) {
        EXPECT_EQ(location, kDefaultLocation);
        ++closed;
    };
    // The same set attached twice is not merged, so the single fireClosed below runs the lambda
    // twice and closed ends at 2.
    d.cached->addHandlers(e);
    d.cached->addHandlers(e);
    d.cached->fireClosed(kDefaultLocation);
    EXPECT_EQ(closed, 2);

    auto ad = d.adUnits->createInterstitial("unit");
    std::string failure;
    InterstitialEvents ie;
    ie.failedToLoad = [&](InterstitialAd&, const AdFailedToLoadArgs& a) { failure = a.message; };
    ad->addHandlers(ie);
    d.adUnits->interstitials.at(0)->fireFailedToLoad("No fill");
    EXPECT_EQ(failure, "No fill");

    std::vector<ShowResult> results;
    d.video->show(kRewardedVideoPlacement, [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    // finishShow hands the result to the waiting callback and returns true. That callback is then
    // used up, so the second call returns false and results keeps one entry.
    EXPECT_TRUE(d.video->finishShow(ShowResult::Finished));
    EXPECT_FALSE(d.video->finishShow(ShowResult::Finished)) << "one result per show";
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

}  // namespace
}  // namespace iron
