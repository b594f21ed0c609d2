// AdsManager over the test doubles: start-up order, shows and their replacements, fallback,
// rewards, logs.
#include <gtest/gtest.h>

#include "ads/interstitial_keeper.h"
#include "ads_fixture.h"

namespace iron {
namespace {

using test::AdsTest;

// Runs AdsManager against scripted networks and compares the calls it makes, kept in a journal,
// with an exact expected sequence. A typical test makes a manager, steps one frame so that
// start-up runs, clears the journal or the log, calls one entry point and checks what was added.
// The interstitial tests also follow an ad object after a newer one took its place, through
// interstitial_keeper, until it is destroyed. The current manager, banner and interstitial are
// static, so they outlive a single manager, and the fixture resets the module around each test.
TEST_F(AdsTest, CreationInitialisesAdMobAndTheFirstFrameStartsEverythingInOrder) {
    AdsManager& m = makeManager();
    EXPECT_EQ(AdsManager::instance.get(), &m);
    // Creation alone reaches AdMob and nothing else; the banner, the interstitials and the videos
    // wait for the first frame.
    EXPECT_EQ(journal(), (AdCallJournal{"adUnits.initialise"}));
    clearJournal();
    h.step();
    // The whole list is compared, so an extra, missing or moved call fails the test.
    // preload.initialiseSdk stands here three times: before the interstitial request and before
    // each of the two rewarded-video requests, one on either side of banner.hide.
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
    // One line means that start-up ran once, although the SDK calls above repeat.
    EXPECT_EQ(h.log().count("InitAllAds"), 1u);

    // The settings reach the networks, and only them.
    EXPECT_EQ(doubles.adUnits->appId, test::kAppId);
    EXPECT_EQ(doubles.adUnits->banners.at(0)->adUnitId, test::kBannerId);
    EXPECT_EQ(doubles.adUnits->bannerSize, BannerSize::Smart);
    EXPECT_EQ(doubles.adUnits->bannerPosition, BannerPosition::Top);
    EXPECT_EQ(interstitial(0).adUnitId, test::kInterstitialId);
    EXPECT_EQ(doubles.video->gameId, test::kGameId);
    // The banner is loaded first and hidden later in the same frame, by the banner.hide in the
    // list above.
    EXPECT_FALSE(doubles.adUnits->banners.at(0)->visible)
        << "a scene starts with the banner hidden";
    // Called last, so that it covers what was logged from creation to the end of the first frame.
    expectNoSettingInTheLog();
}

// The banner is made in the first frame. With no step taken there is none, and both hiding and
// showing must cope with that without making a call.
TEST_F(AdsTest, HideBannerBeforeAnyFirstFrameDoesNothing) {
    AdsManager& m = makeManager();
    // Drops the adUnits.initialise entry left by creation, which would otherwise keep the journal
    // from being empty.
    clearJournal();
    m.HideAdMobBanner();
    m.ShowAdMobBanner();
    EXPECT_TRUE(journal().empty());
}

// The parameter says whether the interstitial has loaded by the time it is to be shown.
class InterstitialShowTest : public AdsTest, public testing::WithParamInterface<bool> {};

// Being loaded decides whether the ad is shown, not whether it is replaced: in both cases a second
// object exists afterwards and has been asked to load.
TEST_P(InterstitialShowTest, ShowsWhenLoadedAndAlwaysReplacesTheObject) {
    const bool loaded = GetParam();
    AdsManager& m = makeManager();
    h.step();
    // Sets the state directly instead of firing the loaded event, so no handler runs here.
    interstitial(0).loaded = loaded;
    m.ShowAdMobInterstitial();
    EXPECT_EQ(interstitial(0).shows, loaded ? 1 : 0);
    // Fatal on failure, because interstitial(1) below needs the second object.
    ASSERT_EQ(doubles.adUnits->interstitials.size(), 2u);
    EXPECT_EQ(AdsManager::interstitial.get(), &interstitial(1));
    EXPECT_EQ(interstitial(1).loads, 1) << "the replacement is requested at once";
    EXPECT_FALSE(interstitial(1).destroyed);
}

INSTANTIATE_TEST_SUITE_P(Loaded, InterstitialShowTest, testing::Bool());

// A replaced interstitial: its manager's first (whose events are logged) or a later one, shown
// or still loading, the event after which it goes ("" for none: it goes with the replacement)
// and what its events after the replacement write to the log.
struct ReplacedCase {
    // Names the case, both in the test's name and in failure messages.
    const char* what;
    // True for the ad made in the manager's first frame, false for the one that replaced it.
    bool first;
    // True fires the loaded event before the replacement, so the ad is shown; false leaves it
    // loading, so it is replaced without having been shown.
    bool shown;
    // Compared with "closed", "loaded" and "failed" in the test body; another non-empty text would
    // fire nothing, and the ad would stay kept.
    std::string lastEvent;
    // Lines at Plain level, in order. The log is cleared after the loaded event of a shown ad, so
    // that event's line does not belong here.
    std::vector<std::string> logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ReplacedCase& c, std::ostream* os) {
    *os << c.what;
}

class ReplacedInterstitialTest : public AdsTest,
                                 public testing::WithParamInterface<ReplacedCase> {};

// Takes one ad through its replacement: it is kept while an event is still due, survives that
// event, and is destroyed in the next frame. An ad with nothing left to report skips the waiting
// and is destroyed by the replacing call itself.
TEST_P(ReplacedInterstitialTest, IsKeptUntilItHasHadItsSayAndThenReleased) {
    const ReplacedCase& c = GetParam();
    AdsManager& m = makeManager();
    h.step();
    size_t index = 0;
    // Moves the test on to the second ad. The first has already failed to load, so replacing it
    // destroys it at once, without a frame in between, and leaves the keeper empty for the counts
    // below.
    if (!c.first) {
        interstitial(0).fireFailedToLoad("No fill");  // the first has had its say
        m.ShowAdMobInterstitial();
        index = 1;
        ASSERT_TRUE(interstitial(0).destroyed);
    }
    // The reference stays good while more ads are made, since the list holds pointers and growing
    // it does not move the ads themselves.
    ScriptedInterstitialAd& ad = interstitial(index);
    if (c.shown) ad.fireLoaded();
    // Removes the start-up lines and, for a shown ad, the line of its loaded event, so that
    // c.logged holds just what comes after the replacement.
    h.log().clear();

    m.ShowAdMobInterstitial();
    EXPECT_EQ(ad.shows, c.shown ? 1 : 0);
    ASSERT_NE(AdsManager::interstitial.get(), &ad);
    // A later ad that is still loading has no logged events and was not shown, so nobody waits for
    // its load to end. No step is taken here: it must be gone when ShowAdMobInterstitial returns.
    if (c.lastEvent.empty()) {
        EXPECT_TRUE(ad.destroyed) << "nothing to wait for";
        EXPECT_EQ(ad.handlerSets(), 0u);
        EXPECT_EQ(interstitial_keeper::kept(), 0u);
        return;
    }
    // Thirty frames without an event show that the passing of frames does not release a kept ad.
    h.step(30);
    EXPECT_FALSE(ad.destroyed) << "not while it may still report";
    EXPECT_EQ(interstitial_keeper::kept(), 1u);

    // Opening is not the last event of a shown ad; it has to stay until closed, or the closing
    // line would be lost.
    if (c.shown) ad.fireOpening();
    if (c.lastEvent == "closed") ad.fireClosed();
    if (c.lastEvent == "loaded") ad.fireLoaded();
    if (c.lastEvent == "failed") ad.fireFailedToLoad("No fill");
    // The event has just been delivered through the ad's own handlers. Destroying the ad there
    // would remove them while they are still running, so the release waits for the next frame.
    EXPECT_FALSE(ad.destroyed) << "never from inside its own event";
    h.step();
    EXPECT_TRUE(ad.destroyed);
    EXPECT_EQ(ad.handlerSets(), 0u);
    EXPECT_EQ(interstitial_keeper::kept(), 0u);
    EXPECT_EQ(h.log().texts(LogLevel::Plain), c.logged);

    h.log().clear();
    // The double remains in the list of made ads after being destroyed, so firing on it is valid;
    // with its handlers gone, no line may appear.
    ad.fireClosed();  // nothing is heard from a released one
    EXPECT_TRUE(h.log().texts().empty());
}

// The two later cases expect an empty log, because only a manager's first interstitial writes its
// events. later_shown is nevertheless kept until it closes, while later_loading has no event to
// wait for.
INSTANTIATE_TEST_SUITE_P(Cases, ReplacedInterstitialTest,
                         testing::Values(ReplacedCase{"first_shown",
                                                      true,
                                                      true,
                                                      "closed",
                                                      {"Interstitial opens/Clicked: EventArgs",
                                                       "Interstitial closed: EventArgs"}},
                                         ReplacedCase{"first_loading_then_loaded",
                                                      true,
                                                      false,
                                                      "loaded",
                                                      {"Interstitialload success: EventArgs"}},
                                         ReplacedCase{"first_loading_then_failed",
                                                      true,
                                                      false,
                                                      "failed",
                                                      {"Interstitial Failed to load: No fill"}},
                                         ReplacedCase{"later_shown", false, true, "closed", {}},
                                         ReplacedCase{"later_loading", false, false, "", {}}),
                         [](const auto& i) { return std::string(i.param.what); });

// Three ads take part: 0 is the old manager's first, 1 its replacement and 2 the later manager's
// first. Ad 0 is kept for its load, but the one who would hear it is removed, so waiting on would
// hold it for nothing.
TEST_F(AdsTest, AReplacedInterstitialWaitingForItsLoadGoesWhenItsManagerHasGone) {
    makeManager("OldAds");
    h.step();
    AdsManager::instance->ShowAdMobInterstitial();  // the first, still loading, is kept
    ASSERT_EQ(interstitial_keeper::kept(), 1u);
    h.scene().remove(*h.scene().find("OldAds"));
    AdsManager& later = makeManager();
    h.step();
    EXPECT_TRUE(interstitial(0).destroyed) << "nobody is left to hear how its load ends";
    // Ad 1 was still loading when ad 2 took its place, but as a later ad it needs no keeping, so
    // the count is 0 and not 1.
    EXPECT_EQ(interstitial_keeper::kept(), 0u);
    later.ShowAdMobInterstitial();
    EXPECT_EQ(interstitial_keeper::kept(), 1u) << "the later manager's first waits for its load";
}

// Fires the events by hand, in an order no real ad would follow, to see that each writes its own
// line and that ads made later write none.
TEST_F(AdsTest, OnlyTheFirstInterstitialReportsItsEventsAndNothingAfterItIsReplaced) {
    AdsManager& m = makeManager();
    h.step();
    ScriptedInterstitialAd& first = interstitial(0);
    first.fireLoaded();
    first.fireFailedToLoad("No fill");
    first.fireOpening();
    first.fireClosed();
    first.fireLeavingApplication();
    // InitAllAds leads the list because the log has not been cleared since start-up.
    EXPECT_EQ(h.log().texts(LogLevel::Plain),
              (std::vector<std::string>{
                  "InitAllAds", "Interstitialload success: EventArgs",
                  "Interstitial Failed to load: No fill", "Interstitial opens/Clicked: EventArgs",
                  "Interstitial closed: EventArgs",
                  "ad click caused the user to leave the applicationEventArgs"}));
    h.log().clear();

    // Two calls make ads 1 and 2. By then ad 1 has itself been replaced and ad 2 is the current
    // one, so the loop covers both situations.
    m.ShowAdMobInterstitial();
    m.ShowAdMobInterstitial();
    ASSERT_EQ(doubles.adUnits->interstitials.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        interstitial(i).fireLoaded();
        interstitial(i).fireOpening();
        interstitial(i).fireClosed();
        interstitial(i).fireFailedToLoad("No fill");
    }
    EXPECT_TRUE(h.log().texts().empty());
}

// The banner belongs to the process and the interstitial to its manager: after the scene change
// the old banner is loaded a second time, while a new interstitial is made.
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
    // One load for each manager's first frame, both on the same banner object.
    EXPECT_EQ(doubles.adUnits->banners[0]->loads, 2);
    ASSERT_EQ(doubles.adUnits->interstitials.size(), 2u);
    EXPECT_TRUE(interstitial(0).destroyed) << "its manager, which would hear it, is gone";
    interstitial(1).fireLoaded();
    EXPECT_TRUE(h.log().contains("Interstitialload success"))
        << "the new manager's first interstitial reports";
    EXPECT_NE(AdsManager::instance.get(), nullptr);
    // Looks the object up in the new scene, which shows that the instance has moved to the new
    // manager and does not still name the old one.
    EXPECT_EQ(&AdsManager::instance->object(), h.scene().find("Ads"));
}

// The unready round comes first. Both rounds end with video.initialise, the request for the next
// video, and only the ready one has a show between, so the total is 1.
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

// Both kinds ask for readiness, show, then request the next ad. The interstitial's request goes
// through preload.initialiseSdk first; the rewarded one goes straight to loading.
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
    // The exact journal of one call, including the repeated questions made by the methods it
    // passes through.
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

// With vendorReady the first video.isReady chooses the network, the next three calls match those
// of ShowVidnetAd, and a further video.initialise follows. appLovinReady likewise repeats the
// readiness question before showing. A network that played a video is the one asked again; with
// noneReady both are asked.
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
    // AppLovin is asked first, and its yes ends the check, so the first case has no video.isReady.
    // Requests go out only in the last case, after two refusals.
    const Case cases[] = {
        {true, false, true, {"preload.isRewardedVideoReady"}},
        {false, true, true, {"preload.isRewardedVideoReady", "video.isReady"}},
        {false,
         false,
         false,
         {"preload.isRewardedVideoReady", "video.isReady", "preload.initialiseSdk",
          "preload.loadRewardedVideo", "video.initialise"}},
    };
    // One manager serves the three cases, so the journal is cleared before each check.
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
    // A second set of handlers would write each event to the log twice.
    EXPECT_EQ(doubles.cached->handlerSets(), 1u);
    EXPECT_EQ(doubles.cached->shownAt, (std::vector<std::string>{"Default", "Default"}));
    // Set during start-up, by the cached.setAutoCacheAds call in the first frame.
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
    // One frame after the removal no handlers may be left, since an event reaching them would call
    // into a manager that is gone.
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
    // The banner is hidden before it is destroyed. The interstitial is destroyed directly,
    // although its load has not ended.
    EXPECT_EQ(journal(), (AdCallJournal{"banner.hide", "banner.destroy", "interstitial.destroy"}));
    EXPECT_EQ(AdsManager::bannerView, nullptr);
    EXPECT_EQ(AdsManager::interstitial, nullptr);
    // With the static pointers null, hiding does nothing and showing goes on to request a new
    // interstitial, hence two of each at the end.
    m.HideAdMobBanner();  // nothing to hide any more
    m.ShowAdMobInterstitial();
    m.RequestBanner();
    EXPECT_EQ(doubles.adUnits->banners.size(), 2u);
    EXPECT_EQ(doubles.adUnits->interstitials.size(), 2u);
}

TEST_F(AdsTest, TheThreeLinksOpenInTheBrowserAndOnlyWebAddressesAreOpened) {
    auto platform = std::make_unique<HeadlessPlatform>();
    // Taken before the move, because the engine owns the platform afterwards.
    HeadlessPlatform& browser = *platform;
    h.engine().setPlatform(std::move(platform));
    AdsManager& m = makeManager();
    m.RateUs();
    m.MoreApps();
    m.PrivacyPolicy();
    EXPECT_EQ(browser.openedUrls(),
              (std::vector<std::string>{m.rateUsLink, m.moreAppsLink, m.privacyPolicyLink}));
    // A store link is not a web address: it is refused with a warning, and the count of opened
    // pages stays at 3.
    m.rateUsLink = "market://details?id=com.example.ironshift";
    m.RateUs();
    EXPECT_EQ(browser.openedUrls().size(), 3u);
    EXPECT_FALSE(h.log().texts(LogLevel::Warning).empty());
}

}  // namespace
}  // namespace iron
