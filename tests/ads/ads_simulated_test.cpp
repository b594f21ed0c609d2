// AdsManager over the simulated networks, whose events come from their own threads through the
// queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ads/interstitial_keeper.h"
#include "ads_fixture.h"

namespace iron {
namespace {

// Runs the manager over simulated networks that report from their own threads. The events wait in
// a queue and are delivered while a frame is stepped, so a test cannot expect a result right after
// a call; it steps frames until a condition holds or the time limit passes. The constructor
// installs the networks first, then makes the manager and runs its first frame, so the first
// interstitial has been requested when a test body begins.
class SimulatedAdsTest : public testing::Test {
  protected:
    SimulatedAdsTest() {
        SimulatedAdSettings settings;
        settings.adUnits.banner = AdReadiness::after(0);
        settings.adUnits.interstitial = AdReadiness::after(0);
        settings.preload.sdkKey = test::kSdkKey;
        installAdNetworks(makeSimulatedAdNetworks(settings));
        auto& o = h.make("Ads");
        // Keeps the manager from going live before it has its settings.
        o.setActive(false);
        manager = &o.add<AdsManager>();
        test::configure(*manager);
        o.setActive(true);
        h.step();  // the first frame starts every network
    }

    /// Steps frames until `done`, for at most 5 s of real time (the networks run on threads).
    template <class Done>
    bool stepUntil(Done done) {
        // A steady clock is not moved by changes to the system time. The limit makes an event that
        // does not come a failed assertion instead of an endless loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Gives the network threads a chance to run before the next frame collects their
            // events.
            std::this_thread::yield();
            h.step();
        }
        return true;
    }

    // Declared before the harness, so it is built first and destroyed last: its final reset runs
    // when the harness is already gone.
    test::AdsModule module;
    test::Harness h;
    AdsManager* manager = nullptr;
};

TEST_F(SimulatedAdsTest, TheFirstInterstitialsLoadReachesTheLogOnTheMainThread) {
    ASSERT_TRUE(stepUntil([&] { return h.log().contains("Interstitialload success: "); }));
    EXPECT_TRUE(AdsManager::interstitial->isLoaded());
}

TEST_F(SimulatedAdsTest, AShownInterstitialLogsItsOpeningAndClosingThoughItWasReplaced) {
    ASSERT_TRUE(stepUntil([&] { return AdsManager::interstitial->isLoaded(); }));
    h.log().clear();
    manager->ShowAdMobInterstitial();  // shown, and replaced at once by a fresh request
    ASSERT_TRUE(stepUntil([&] { return h.log().contains("Interstitial closed: "); }));
    const auto plain = h.log().texts(LogLevel::Plain);
    const auto opened = std::ranges::find(plain, "Interstitial opens/Clicked: EventArgs");
    const auto closed = std::ranges::find(plain, "Interstitial closed: EventArgs");
    // The closing line was waited for, so it is present. Had the opening line been missing, find
    // would have returned the end, which is not before closed, and the test would fail.
    EXPECT_LT(opened, closed) << "opening, then closed";
    // The release comes a frame after the closing event, not within it.
    h.step();
    EXPECT_EQ(interstitial_keeper::kept(), 0u) << "released once it has closed";
}

TEST_F(SimulatedAdsTest, AnInterstitialReplacedWhileLoadingIsHeardThenReleased) {
    manager->ShowAdMobInterstitial();
    ASSERT_TRUE(stepUntil([&] { return h.log().contains("Interstitialload success"); }))
        << "the first interstitial's load is logged though a newer one replaced it";
    h.step();
    EXPECT_EQ(interstitial_keeper::kept(), 0u);
    ASSERT_TRUE(stepUntil([&] { return AdsManager::interstitial->isLoaded(); }));
    // A few more frames give an unwanted line from the replacement's load time to appear before
    // the lines are counted.
    h.step(3);
    const auto plain = h.log().texts(LogLevel::Plain);
    EXPECT_EQ(std::ranges::count(plain, "Interstitialload success: EventArgs"), 1)
        << "only the first reports";
}

}  // namespace
}  // namespace iron
