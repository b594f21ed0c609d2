// AdsManager over the test doubles: start-up order, shows and their replacements, fallback,
// rewards, logs.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace iron {
namespace {

using test::AdsTest;

TEST_F(AdsTest, CreationInitialisesAdMobAndTheFirstFrameStartsEverythingInOrder) {
    AdsManager& m = makeManager();
    EXPECT_EQ(AdsManager::instance.get(), &m);
    EXPECT_EQ(journal(), (AdCallJournal{"adUnits.initialise"}));
    clearJournal();
    h.step();
    const AdCallJournal expected = {
        // the banner, made once and loaded
        "adUnits.createBanner",
        "adUnits.buildRequest",
        "banner.load",
        // the AdMob interstitial
        "adUnits.createInterstitial",
        "adUnits.buildRequest",
        "interstitial.load",
        // AppLovin's interstitial
        "preload.initialiseSdk",
        "preload.preloadInterstitial",
        "cached.setAutoCacheAds true",
        // the rewarded-video check, which asks both networks for videos when none is ready
        "preload.isRewardedVideoReady",
        "video.isReady",
        "preload.initialiseSdk",
        "preload.loadRewardedVideo",
        "video.initialise",
        "banner.hide",
        "preload.initialiseSdk",
        "preload.loadRewardedVideo",
        "video.initialise",
    };
    EXPECT_EQ(journal(), expected);
    EXPECT_EQ(h.log().count("InitAllAds"), 1u);

    // The settings reach the networks, and only them.
    EXPECT_EQ(doubles.adUnits->appId, test::kAppId);
    EXPECT_EQ(doubles.adUnits->banners.at(0)->adUnitId, test::kBannerId);
    EXPECT_EQ(doubles.adUnits->bannerSize, BannerSize::Smart);
    EXPECT_EQ(doubles.adUnits->bannerPosition, BannerPosition::Top);
    EXPECT_EQ(interstitial(0).adUnitId, test::kInterstitialId);
    EXPECT_EQ(doubles.video->gameId, test::kGameId);
    EXPECT_FALSE(doubles.adUnits->banners.at(0)->visible)
        << "a scene starts with the banner hidden";
    expectNoSettingInTheLog();
}

TEST_F(AdsTest, HideBannerBeforeAnyFirstFrameDoesNothing) {
    AdsManager& m = makeManager();
    clearJournal();
    m.HideAdMobBanner();
    m.ShowAdMobBanner();
    EXPECT_TRUE(journal().empty());
}

class InterstitialShowTest : public AdsTest, public testing::WithParamInterface<bool> {};

TEST_P(InterstitialShowTest, ShowsWhenLoadedAndAlwaysReplacesTheObjectDestroyingTheOldOne) {
    const bool loaded = GetParam();
    AdsManager& m = makeManager();
    h.step();
    interstitial(0).loaded = loaded;
    m.ShowAdMobInterstitial();
    EXPECT_EQ(interstitial(0).shows, loaded ? 1 : 0);
    ASSERT_EQ(doubles.adUnits->interstitials.size(), 2u);
    EXPECT_TRUE(interstitial(0).destroyed) << "the replaced object is released, not leaked";
    EXPECT_EQ(interstitial(0).handlerSets(), 0u);
    EXPECT_EQ(AdsManager::interstitial.get(), &interstitial(1));
    EXPECT_EQ(interstitial(1).loads, 1) << "the replacement is requested at once";
    EXPECT_FALSE(interstitial(1).destroyed);
}

INSTANTIATE_TEST_SUITE_P(Loaded, InterstitialShowTest, testing::Bool());

TEST_F(AdsTest, OnlyTheFirstInterstitialReportsItsEventsAndNothingAfterItIsReplaced) {
    AdsManager& m = makeManager();
    h.step();
    ScriptedInterstitialAd& first = interstitial(0);
    first.fireLoaded();
    first.fireFailedToLoad("No fill");
    first.fireOpening();
    first.fireClosed();
    first.fireLeavingApplication();
    EXPECT_EQ(h.log().texts(LogLevel::Plain),
              (std::vector<std::string>{
                  "InitAllAds", "Interstitialload success: EventArgs",
                  "Interstitial Failed to load: No fill", "Interstitial opens/Clicked: EventArgs",
                  "Interstitial closed: EventArgs",
                  "ad click caused the user to leave the applicationEventArgs"}));
    h.log().clear();

    m.ShowAdMobInterstitial();
    m.ShowAdMobInterstitial();
    first.fireClosed();  // a late event of the released object
    for (size_t i = 1; i < doubles.adUnits->interstitials.size(); ++i) {
        EXPECT_EQ(interstitial(i).handlerSets(), 0u);
        interstitial(i).fireLoaded();
        interstitial(i).fireFailedToLoad("No fill");
    }
    EXPECT_TRUE(h.log().texts().empty());
}

TEST_F(AdsTest, AManagerInALaterSceneKeepsTheBannerAndReplacesTheInterstitial) {
    makeManager();
    h.step();
    h.engine().scenes().registerBuilder("MainMenuNew", [](Scene& s) {
        auto& o = s.createObject("Ads");
        test::configure(o.add<AdsManager>());
    });
    h.engine().scenes().load("MainMenuNew");
    h.step();
    EXPECT_EQ(h.scene().name(), "MainMenuNew");
    ASSERT_EQ(doubles.adUnits->banners.size(), 1u) << "one banner for the whole process";
    EXPECT_EQ(doubles.adUnits->banners[0]->loads, 2);
    ASSERT_EQ(doubles.adUnits->interstitials.size(), 2u);
    EXPECT_TRUE(interstitial(0).destroyed);
    EXPECT_EQ(interstitial(1).handlerSets(), 1u) << "the new manager's first interstitial reports";
    EXPECT_NE(AdsManager::instance.get(), nullptr);
    EXPECT_EQ(&AdsManager::instance->object(), h.scene().find("Ads"));
}

TEST_F(AdsTest, VideoAdShowsWhenReadyAndAsksForAnotherEitherWay) {
    AdsManager& m = makeManager();
    h.step();
    for (bool ready : {false, true}) {
        doubles.video->ready = ready;
        clearJournal();
        m.ShowVidnetAd();
        const AdCallJournal expected =
            ready ? AdCallJournal{"video.isReady", "video.show", "video.initialise"}
                  : AdCallJournal{"video.isReady", "video.initialise"};
        EXPECT_EQ(journal(), expected);
    }
    EXPECT_EQ(doubles.video->shows, 1);
}

TEST_F(AdsTest, AppLovinShowsAskForReplacements) {
    AdsManager& m = makeManager();
    h.step();
    doubles.preload->interstitialReady = true;
    doubles.preload->rewardedReady = true;
    clearJournal();
    m.ShowAppLovinInterstitial();
    m.ShowApplovinRewardedVideo();
    EXPECT_EQ(journal(),
              (AdCallJournal{"preload.hasPreloadedInterstitial", "preload.showInterstitial",
                             "preload.initialiseSdk", "preload.preloadInterstitial",
                             "preload.isRewardedVideoReady", "preload.showRewardedVideo",
                             "preload.loadRewardedVideo"}));
    EXPECT_EQ(doubles.preload->interstitialShows, 1);
    EXPECT_EQ(doubles.preload->rewardedShows, 1);
}

struct FallbackCase {
    const char* name;
    bool videoReady;
    bool appLovinReady;
    AdCallJournal calls;
};

class VideoFallbackTest : public AdsTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(VideoFallbackTest, TheVendorsVideoFirstThenAppLovinsThenBothAskedAgain) {
    const FallbackCase& c = GetParam();
    AdsManager& m = makeManager();
    h.step();
    doubles.video->ready = c.videoReady;
    doubles.preload->rewardedReady = c.appLovinReady;
    clearJournal();
    m.Show_Applovin_vidnet_RewardedVideo();
    EXPECT_EQ(journal(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Readiness, VideoFallbackTest,
    testing::Values(FallbackCase{"vendorReady",
                                 true,
                                 true,
                                 {"video.isReady", "video.isReady", "video.show",
                                  "video.initialise", "video.initialise"}},
                    FallbackCase{"appLovinReady",
                                 false,
                                 true,
                                 {"video.isReady", "preload.isRewardedVideoReady",
                                  "preload.isRewardedVideoReady", "preload.showRewardedVideo",
                                  "preload.loadRewardedVideo", "preload.initialiseSdk",
                                  "preload.loadRewardedVideo"}},
                    FallbackCase{
                        "noneReady",
                        false,
                        false,
                        {"video.isReady", "preload.isRewardedVideoReady", "preload.initialiseSdk",
                         "preload.loadRewardedVideo", "video.initialise"}}),
    [](const testing::TestParamInfo<FallbackCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(AdsTest, RewardedVideoCheckAsksBothNetworksOnlyWhenNothingIsReady) {
    AdsManager& m = makeManager();
    h.step();
    struct Case {
        bool appLovin, video, available;
        AdCallJournal calls;
    };
    const Case cases[] = {
        {true, false, true, {"preload.isRewardedVideoReady"}},
        {false, true, true, {"preload.isRewardedVideoReady", "video.isReady"}},
        {false,
         false,
         false,
         {"preload.isRewardedVideoReady", "video.isReady", "preload.initialiseSdk",
          "preload.loadRewardedVideo", "video.initialise"}},
    };
    for (const Case& c : cases) {
        doubles.preload->rewardedReady = c.appLovin;
        doubles.video->ready = c.video;
        clearJournal();
        EXPECT_EQ(m.CheckRewardedVideoIsAvailable(), c.available);
        EXPECT_EQ(journal(), c.calls);
    }
}

TEST_F(AdsTest, ChartboostHandlersAreAttachedOnceAndLogTheirEvents) {
    AdsManager& m = makeManager();
    h.step();
    m.ShowChartBoost();
    m.ShowChartBoost();
    EXPECT_EQ(doubles.cached->handlerSets(), 1u);
    EXPECT_EQ(doubles.cached->shownAt, (std::vector<std::string>{"Default", "Default"}));
    EXPECT_TRUE(doubles.cached->autoCache);
    h.log().clear();
    doubles.cached->fireInitialised(true);
    doubles.cached->fireInitialised(false);
    doubles.cached->fireFailedToLoad("Default", CachedAdError::NoAdFound);
    doubles.cached->fireDismissed("Default");
    doubles.cached->fireClosed("Default");
    doubles.cached->fireClicked("Default");
    doubles.cached->fireCached("Default");
    EXPECT_EQ(h.log().texts(LogLevel::Plain),
              (std::vector<std::string>{
                  "didInitialize: True", "didInitialize: False",
                  "didFailToLoadInterstitial: NoAdFound at location Default",
                  "didDismissInterstitial: Default", "didCloseInterstitial: Default",
                  "didClickInterstitial: Default", "didCacheInterstitial: Default"}));
}

TEST_F(AdsTest, ARemovedManagersChartboostHandlersGoWithIt) {
    AdsManager& m = makeManager();
    h.step();
    m.ShowChartBoost();
    h.scene().remove(m.object());
    h.step();
    EXPECT_EQ(doubles.cached->handlerSets(), 0u);
    doubles.cached->fireCached("Default");
    EXPECT_FALSE(h.log().contains("didCacheInterstitial"));
}

TEST_F(AdsTest, DestroyAllAdsReleasesBothAndLaterRequestsMakeNewOnes) {
    AdsManager& m = makeManager();
    h.step();
    clearJournal();
    m.DestroyAllAds();
    EXPECT_EQ(journal(), (AdCallJournal{"banner.hide", "banner.destroy", "interstitial.destroy"}));
    EXPECT_EQ(AdsManager::bannerView, nullptr);
    EXPECT_EQ(AdsManager::interstitial, nullptr);
    m.HideAdMobBanner();  // nothing to hide any more
    m.ShowAdMobInterstitial();
    m.RequestBanner();
    EXPECT_EQ(doubles.adUnits->banners.size(), 2u);
    EXPECT_EQ(doubles.adUnits->interstitials.size(), 2u);
}

TEST_F(AdsTest, TheThreeLinksOpenInTheBrowserAndOnlyWebAddressesAreOpened) {
    auto platform = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform& browser = *platform;
    h.engine().setPlatform(std::move(platform));
    AdsManager& m = makeManager();
    m.RateUs();
    m.MoreApps();
    m.PrivacyPolicy();
    EXPECT_EQ(browser.openedUrls(),
              (std::vector<std::string>{m.rateUsLink, m.moreAppsLink, m.privacyPolicyLink}));
    m.rateUsLink = "market://details?id=com.example.ironshift";
    m.RateUs();
    EXPECT_EQ(browser.openedUrls().size(), 3u);
    EXPECT_FALSE(h.log().texts(LogLevel::Warning).empty());
}

}  // namespace
}  // namespace iron
