// AdsManager over the simulated networks, whose events come from their own threads through the
// queue.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads_fixture.h"

namespace iron {
namespace {

class SimulatedAdsTest : public testing::Test {
  protected:
    SimulatedAdsTest() {
        SimulatedAdSettings settings;
        settings.adUnits.banner = AdReadiness::after(0);
        settings.adUnits.interstitial = AdReadiness::after(0);
        settings.preload.sdkKey = test::kSdkKey;
        installAdNetworks(makeSimulatedAdNetworks(settings));
        auto& o = h.make("Ads");
        o.setActive(false);
        manager = &o.add<AdsManager>();
        test::configure(*manager);
        o.setActive(true);
        h.step();  // the first frame starts every network
    }

    /// Steps frames until `done`, for at most 5 s of real time (the networks run on threads).
    template <class Done>
    bool stepUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::yield();
            h.step();
        }
        return true;
    }

    test::AdsModule module;
    test::Harness h;
    AdsManager* manager = nullptr;
};

TEST_F(SimulatedAdsTest, TheFirstInterstitialsLoadReachesTheLogOnTheMainThread) {
    ASSERT_TRUE(stepUntil([&] { return h.log().contains("Interstitialload success: "); }));
    EXPECT_TRUE(AdsManager::interstitial->isLoaded());
}

TEST_F(SimulatedAdsTest, AReplacedInterstitialIsHeardNoMore) {
    // Replaced before its load could be heard: its thread is ended, its events dropped.
    manager->ShowAdMobInterstitial();
    ASSERT_TRUE(stepUntil([&] { return AdsManager::interstitial->isLoaded(); }))
        << "the replacement loads, so the old one's load, due as early, would have arrived too";
    h.step(3);
    EXPECT_FALSE(h.log().contains("Interstitialload success"));
}

}  // namespace
}  // namespace iron
