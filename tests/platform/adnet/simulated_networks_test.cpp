// The simulated networks: readiness, events and results, presenter use, and nothing after destroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "ad_test_support.h"
#include "platform/adnet/adnet.h"
#include "testkit/harness.h"

namespace iron {
namespace {

using test::RecordingPresenter;
using test::TestQueue;

/// A handler set that writes each interstitial event into `events`.
InterstitialEvents recordInto(std::vector<std::string>& events) {
    // The lambdas hold a reference to the caller's vector, not a copy, so the vector must still be
    // alive whenever one of them runs.
    InterstitialEvents e;
    e.loaded = [&events](InterstitialAd&, const AdEventArgs& a) {
        events.push_back("loaded " + a.text());
    };
    e.failedToLoad = [&events](InterstitialAd&, const AdFailedToLoadArgs& a) {
        events.push_back("failed " + a.message);
    };
    e.opening = [&events](InterstitialAd&, const AdEventArgs&) { events.push_back("opening"); };
    e.closed = [&events](InterstitialAd&, const AdEventArgs&) { events.push_back("closed"); };
    e.leavingApplication = [&events](InterstitialAd&, const AdEventArgs&) {
        events.push_back("leaving");
    };
    return e;
}

// The unnamed int is never read. It only makes this overload differ from the one above, because
// C++ cannot overload on the return type alone.
CachedAdEvents recordInto(std::vector<std::string>& events, int) {
    CachedAdEvents e;
    e.initialised = [&events](bool ok) {
        events.push_back(ok ? "initialised true" : "initialised false");
    };
    e.failedToLoadInterstitial = [&events](const std::string& l, CachedAdError err) {
        events.push_back("failed " + l + " " + cachedAdErrorName(err));
    };
    e.interstitialDismissed = [&events](const std::string& l) {
        events.push_back("dismissed " + l);
    };
    e.interstitialClosed = [&events](const std::string& l) { events.push_back("closed " + l); };
    e.interstitialClicked = [&events](const std::string& l) { events.push_back("clicked " + l); };
    e.interstitialCached = [&events](const std::string& l) { events.push_back("cached " + l); };
    return e;
}

/// Steps the engine until `done` holds, for at most 5 s of wall time (the network's thread
/// needs a moment); false when it never does. `stepping` is true only inside a frame.
template <class Pred>
bool stepUntil(test::Harness& h, Pred done, bool* stepping = nullptr) {
    // The steady clock keeps the limit right even if the system time is changed during the run.
    // The condition is tested before the deadline, so a call whose condition already holds returns
    // true without stepping a frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
        if (stepping) *stepping = true;
        h.step();
        if (stepping) *stepping = false;
    }
    return true;
}

TEST(SimulatedAds, EveryEventAndResultReachesTheGameOnTheMainThreadInsideAFrame) {
    test::Harness h;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool stepping = false;
    std::vector<std::string> wrong;
    // Faults go into a list instead of failing on the spot, and the event is recorded either way.
    // The waits below can therefore still finish, and the first fault is reported once at the end.
    auto heard = [&](std::vector<std::string>& into, const std::string& what) {
        if (std::this_thread::get_id() != mainThread)
            wrong.push_back(what + " off the main thread");
        if (!stepping) wrong.push_back(what + " outside a frame");
        into.push_back(what);
    };
    SimulatedAdSettings settings;
    // The loop runs over pointers so that it changes the settings in place. Each of the six ads
    // becomes ready with no delay, but still on a network's thread and not inside the call that
    // asks for it.
    for (AdReadiness* r :
         {&settings.adUnits.interstitial, &settings.adUnits.banner, &settings.cached.interstitial,
          &settings.video.video, &settings.preload.interstitial, &settings.preload.rewardedVideo})
        *r = AdReadiness::after(0);
    settings.video.outcome = ShowResult::Skipped;
    AdNetworks n = makeSimulatedAdNetworks(settings, {}, std::make_shared<LoggingAdPresenter>());

    // Each network has its own thread, so only the order within one network is fixed.
    std::vector<std::string> interstitialEvents, cachedEvents, videoResults;
    auto interstitial = n.adUnits->createInterstitial("unit");
    InterstitialEvents ie;
    ie.loaded = [&](InterstitialAd&, const AdEventArgs&) { heard(interstitialEvents, "loaded"); };
    ie.opening = [&](InterstitialAd&, const AdEventArgs&) { heard(interstitialEvents, "opening"); };
    ie.closed = [&](InterstitialAd&, const AdEventArgs&) { heard(interstitialEvents, "closed"); };
    interstitial->addHandlers(ie);
    CachedAdEvents ce;
    ce.initialised = [&](bool) { heard(cachedEvents, "initialised"); };
    ce.interstitialCached = [&](const std::string&) { heard(cachedEvents, "cached"); };
    ce.interstitialClosed = [&](const std::string&) { heard(cachedEvents, "closed"); };
    ce.interstitialDismissed = [&](const std::string&) { heard(cachedEvents, "dismissed"); };
    n.cached->addHandlers(ce);

    interstitial->load(n.adUnits->buildRequest());
    n.cached->setAutoCacheAds(true);
    n.video->initialise("game");
    n.preload->initialiseSdk();
    n.preload->loadRewardedVideo();
    EXPECT_FALSE(interstitial->isLoaded()) << "nothing is ready inside the call";
    // Two cached events mean that start-up and the first caching have both been heard. Showing
    // earlier would add a failed or missing show to the sequence checked below.
    ASSERT_TRUE(stepUntil(
        h,
        [&] {
            return interstitial->isLoaded() && n.video->isReady() &&
                   n.preload->isRewardedVideoReady() && cachedEvents.size() == 2;
        },
        &stepping));

    interstitial->show();
    n.cached->showInterstitial(kDefaultLocation);
    n.video->show(kRewardedVideoPlacement,
                  [&](ShowResult r) { heard(videoResults, showResultName(r)); });
    EXPECT_TRUE(videoResults.empty()) << "the result comes later";
    // The counts say when all three shows are over. The interstitial goes from 1 event to 3 with
    // opening and closed, and the cached network from 2 to 5 with closed, dismissed and the
    // automatic new caching.
    ASSERT_TRUE(stepUntil(
        h,
        [&] {
            return !videoResults.empty() && interstitialEvents.size() == 3 &&
                   cachedEvents.size() >= 5;
        },
        &stepping));
    // Three more frames give a repeated video result the chance to turn up. They bypass stepUntil,
    // so the flag is set by hand; otherwise heard would count anything delivered here as outside a
    // frame.
    stepping = true;
    h.step(3);
    EXPECT_EQ(videoResults, std::vector<std::string>{"Skipped"}) << "exactly once";
    EXPECT_EQ(interstitialEvents, (std::vector<std::string>{"loaded", "opening", "closed"}));
    ASSERT_GE(cachedEvents.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(cachedEvents.begin(), cachedEvents.begin() + 5),
              (std::vector<std::string>{"initialised", "cached", "closed", "dismissed", "cached"}));
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_TRUE(h.log().contains("ad shown: interstitial"));
    EXPECT_TRUE(h.log().contains("ad shown: rewarded video"));
}

// One row of the table below: how the load goes, how the presenter ends the show, and the full
// event list that must result. The length of that list also tells the test how many deliveries to
// wait for.
struct InterstitialCase {
    const char* what;
    AdReadiness readiness;
    AdEnding ending;
    std::vector<std::string> events;  // after a load and, when loaded, a show
};

TEST(SimulatedAds, InterstitialLoadsAndShowsAsItsSettingsSay) {
    const InterstitialCase cases[] = {
        {"ready, closed",
         AdReadiness::after(0),
         AdEnding::Closed,
         {"loaded EventArgs", "opening", "closed"}},
        {"ready, clicked",
         AdReadiness::after(0),
         AdEnding::Clicked,
         {"loaded EventArgs", "opening", "leaving", "closed"}},
        {"no fill", AdReadiness::fails(0, "No fill"), AdEnding::Closed, {"failed No fill"}},
    };
    for (const InterstitialCase& c : cases) {
        TestQueue queue;
        auto presenter = std::make_shared<RecordingPresenter>();
        presenter->ending = c.ending;
        // The second readiness is the interstitial's and comes from the row; the first stays the
        // same in each row because no banner is used.
        SimulatedAdUnitNetwork network({AdReadiness::after(0), c.readiness}, queue.post(),
                                       presenter);
        auto ad = network.createInterstitial("unit");
        std::vector<std::string> events;
        ad->addHandlers(recordInto(events));
        ad->show();  // not loaded: nothing at all
        EXPECT_TRUE(presenter->shown.empty()) << c.what;
        ad->load(network.buildRequest());
        // A load posts one delivery, which is either loaded or failed. The no-fill row has its
        // whole event list after this and skips the show, since isLoaded is false.
        ASSERT_TRUE(queue.deliverNext()) << c.what;
        if (ad->isLoaded()) {
            ad->show();
            EXPECT_FALSE(ad->isLoaded()) << "one load, one show";
            // The loaded event has been delivered already, so one fewer than the list is still to
            // come. The clicked row lists 4 events and therefore waits for 3: opening, leaving and
            // closed.
            ASSERT_TRUE(queue.waitFor(c.events.size() - 1)) << c.what;
            queue.runAll();
            EXPECT_EQ(presenter->shown, std::vector<std::string>{"interstitial"}) << c.what;
        }
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST(SimulatedAds, ADestroyedInterstitialSendsNothingMoreAndItsThreadIsJoined) {
    TestQueue queue;
    auto presenter = std::make_shared<RecordingPresenter>();
    SimulatedAdUnitNetwork network({AdReadiness::after(0), AdReadiness::after(0)}, queue.post(),
                                   presenter);
    std::vector<std::string> events;
    auto first = network.createInterstitial("unit");
    first->addHandlers(recordInto(events));
    first->load(network.buildRequest());
    ASSERT_TRUE(queue.waitFor(1));  // its loaded event waits in the main-thread queue
    // The loaded event was posted before the destroy but has not run. Whether the ad is still
    // alive must therefore be decided when the delivery runs, not when it is posted. The load and
    // show that follow must be harmless on the destroyed ad.
    first->destroy();
    first->load(network.buildRequest());
    first->show();

    auto second = network.createInterstitial("unit");
    second->addHandlers(recordInto(events));
    second->load(network.buildRequest());
    // The count is 2 because the first ad's delivery is still in the queue; nothing has been run
    // yet.
    ASSERT_TRUE(queue.waitFor(2));
    second.reset();  // dropped without destroy: the destructor ends it all the same

    // Both deliveries now run after their ads have ended, and for the second one the object itself
    // is gone. A delivery that used the ad without checking would touch freed memory here.
    queue.runAll();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(first->isLoaded());
    EXPECT_TRUE(presenter->shown.empty());
}

TEST(SimulatedAds, BannerAppearsOnceLoadedUnlessHidden) {
    TestQueue queue;
    auto presenter = std::make_shared<RecordingPresenter>();
    SimulatedAdUnitNetwork network({AdReadiness::after(0), AdReadiness::after(0)}, queue.post(),
                                   presenter);
    auto banner = network.createBanner("unit", BannerSize::Smart, BannerPosition::Top);
    banner->load(network.buildRequest());
    banner->hide();  // the game hides it before the load is back
    ASSERT_TRUE(queue.deliverNext());
    // The load has finished, but the earlier hide still counts, so the presenter is told nothing.
    // The banner remembers that it is loaded, which is why the next show takes effect at once,
    // with no further delivery.
    EXPECT_TRUE(presenter->bannerChanges.empty());
    banner->show();
    banner->show();
    banner->load(network.buildRequest());  // a new request into the same banner
    ASSERT_TRUE(queue.deliverNext());
    banner->hide();
    banner->show();
    banner->destroy();
    banner->show();
    // Only real changes reach the presenter. The first show gives true, while the second show and
    // the reload of a visible banner add nothing. Hide gives false, show gives true, destroy gives
    // false, and the show after destroy is ignored.
    EXPECT_EQ(presenter->bannerChanges, (std::vector<bool>{true, false, true, false}));
}

TEST(SimulatedAds, PreloadNetworkKeepsOneOfEachReadyAndUsesItUp) {
    TestQueue queue;
    auto presenter = std::make_shared<RecordingPresenter>();
    SimulatedPreloadNetwork network({"key", AdReadiness::after(0), AdReadiness::never()},
                                    queue.post(), presenter);
    network.initialiseSdk();
    network.initialiseSdk();
    network.preloadInterstitial();
    network.preloadInterstitial();  // already on its way: no second load
    network.loadRewardedVideo();    // never ready
    ASSERT_TRUE(queue.waitFor(1));
    // The finished load is waiting in the queue, yet the ad does not count as ready. Readiness
    // changes when the delivery runs on the main thread, so game code never sees it flip in the
    // middle of a frame.
    EXPECT_FALSE(network.hasPreloadedInterstitial());
    // Exactly one delivery shows that the repeated start-up, the repeated preload and the rewarded
    // video that is never ready posted nothing of their own.
    EXPECT_EQ(queue.runAll(), 1u);
    EXPECT_TRUE(network.hasPreloadedInterstitial());
    // No rewarded video is ready, so this presents nothing. Of the two interstitial shows after
    // it, the first uses up the ad and the second finds none, which leaves one entry in shown.
    network.showRewardedVideo();
    network.showInterstitial();
    network.showInterstitial();
    EXPECT_FALSE(network.hasPreloadedInterstitial());
    EXPECT_FALSE(network.isRewardedVideoReady());
    EXPECT_EQ(presenter->shown, std::vector<std::string>{"interstitial"});
}

TEST(SimulatedAds, CachedNetworkStartsCachesShowsAndCachesAgain) {
    struct Case {
        const char* what;
        bool startsUp;
        AdEnding ending;
        std::vector<std::string> events;
    };
    // Each list covers two shows, one asked for too early and one after caching. A click takes the
    // place of closed, and dismissed follows in both cases. When start-up fails nothing is ever
    // cached, so both shows end in NotStarted.
    const Case cases[] = {
        {"closed",
         true,
         AdEnding::Closed,
         {"initialised true", "cached Default", "failed Default NoAdFound", "closed Default",
          "dismissed Default", "cached Default"}},
        {"clicked",
         true,
         AdEnding::Clicked,
         {"initialised true", "cached Default", "failed Default NoAdFound", "clicked Default",
          "dismissed Default", "cached Default"}},
        {"start-up failed",
         false,
         AdEnding::Closed,
         {"initialised false", "failed Default NotStarted", "failed Default NotStarted"}},
    };
    for (const Case& c : cases) {
        TestQueue queue;
        auto presenter = std::make_shared<RecordingPresenter>();
        presenter->ending = c.ending;
        SimulatedCachedSettings settings{"app", "signature", c.startsUp, AdReadiness::after(0)};
        SimulatedCachedAdNetwork network(settings, queue.post(), presenter);
        std::vector<std::string> events;
        network.addHandlers(recordInto(events, 0));
        network.setAutoCacheAds(true);
        ASSERT_TRUE(queue.deliverNext()) << c.what;  // start-up, then caching begins
        network.showInterstitial(kDefaultLocation);  // not cached yet
        // After a good start-up two deliveries are due, the cached ad and the failure of the early
        // show. Caching began with the start-up delivery, before that show, so cached comes first
        // in the expected lists. After a failed start-up only the failure is due.
        ASSERT_TRUE(queue.waitFor(c.startsUp ? 2 : 1)) << c.what;
        queue.runAll();
        network.showInterstitial(kDefaultLocation);
        // One delivery carries both closed, or clicked, and dismissed. The closed row thus has 3
        // events before this show, 5 after this delivery and 6 once the ad is cached again.
        ASSERT_TRUE(queue.deliverNext()) << c.what;
        if (c.startsUp) {
            ASSERT_TRUE(queue.deliverNext()) << c.what;  // cached again
        }
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST(SimulatedAds, VideoShowWithResultEndsAsSetAndFailsWhenNothingIsReady) {
    for (ShowResult outcome : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        TestQueue queue;
        auto presenter = std::make_shared<RecordingPresenter>();
        SimulatedVideoNetwork network({AdReadiness::after(0), outcome}, queue.post(), presenter);
        std::vector<ShowResult> results;
        auto handler = [&](ShowResult r) { results.push_back(r); };

        network.show(kRewardedVideoPlacement, handler);  // before any video: Failed
        // Even a show that cannot start reports through the queue and not inside the call, so
        // callers can rely on the result coming later in both cases.
        ASSERT_TRUE(queue.deliverNext());
        network.initialise("game");
        network.initialise("game");  // harmless
        ASSERT_TRUE(queue.deliverNext());
        ASSERT_TRUE(network.isReady());
        network.show(kRewardedVideoPlacement, handler);
        // The video is used up when the show starts, not when its result arrives, so a second show
        // cannot slip in between the two.
        EXPECT_FALSE(network.isReady());
        ASSERT_TRUE(queue.deliverNext());
        network.show();  // used up: nothing
        EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, outcome}))
            << showResultName(outcome);
        // The single entry belongs to the show made when a video was ready. It is there even when
        // the outcome is Failed, while the show made too early never reached the presenter.
        EXPECT_EQ(presenter->shown, std::vector<std::string>{"rewarded video"});
    }
}

TEST(SimulatedAds, IdsAndKeysNeverReachTheLog) {
    test::Harness h;
    // Each string is easy to find and is handed over where a real one would be: through the
    // settings for the preload and cached networks, and as call arguments for the others.
    const std::vector<std::string> secrets = {
        "ca-app-pub-SECRET~APP", "ca-app-pub-SECRET/BANNER",   "ca-app-pub-SECRET/INTER",
        "VIDEO-GAME-ID-SECRET",  "SDKKEYSECRET0123456789ABCD", "CACHED-APP-SECRET",
        "CACHED-SIG-SECRET"};
    SimulatedAdSettings settings;
    settings.preload.sdkKey = secrets[4];
    settings.cached.appId = secrets[5];
    settings.cached.appSignature = secrets[6];
    for (AdReadiness* r :
         {&settings.adUnits.interstitial, &settings.adUnits.banner, &settings.cached.interstitial,
          &settings.video.video, &settings.preload.interstitial, &settings.preload.rewardedVideo})
        *r = AdReadiness::after(0);
    AdNetworks n = makeSimulatedAdNetworks(settings);
    n.adUnits->initialise(secrets[0]);
    auto banner = n.adUnits->createBanner(secrets[1], BannerSize::Smart, BannerPosition::Top);
    auto interstitial = n.adUnits->createInterstitial(secrets[2]);
    banner->load(n.adUnits->buildRequest());
    interstitial->load(n.adUnits->buildRequest());
    n.video->initialise(secrets[3]);
    n.preload->initialiseSdk();
    n.preload->preloadInterstitial();
    n.preload->loadRewardedVideo();
    n.cached->setAutoCacheAds(true);
    bool cached = false;
    CachedAdEvents ce;
    ce.interstitialCached = [&](const std::string&) { cached = true; };
    // Attaching after caching was switched on loses nothing, because events are delivered only
    // inside a frame and none has been stepped yet.
    n.cached->addHandlers(ce);
    // The banner's readiness is read from the log, where its line appears once it has loaded and
    // been presented.
    ASSERT_TRUE(stepUntil(h, [&] {
        return interstitial->isLoaded() && n.video->isReady() &&
               n.preload->hasPreloadedInterstitial() && n.preload->isRewardedVideoReady() &&
               cached && h.log().contains("ad shown: banner");
    }));
    interstitial->show();
    n.video->show();
    n.preload->showInterstitial();
    n.preload->showRewardedVideo();
    n.cached->showInterstitial(kDefaultLocation);
    banner->hide();
    h.step(5);
    // Dropping the networks before the log is read brings whatever they write while ending under
    // the same check.
    n = {};
    EXPECT_TRUE(h.log().contains("ad shown: banner"));
    // The three are the ad-unit, preload and cached interstitials. Together with the banner line
    // this proves that the log was filled, since the search below would also pass on an empty one.
    EXPECT_EQ(h.log().count("ad shown: interstitial"), 3u);
    for (const auto& line : h.log().texts())
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace iron
