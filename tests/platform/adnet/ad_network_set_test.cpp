// The process-wide networks: simulated by default, remade for a new engine, replaced by doubles.
#include "platform/adnet/ad_network_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/adnet/simulated_video_network.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Checks how long the process-wide set of ad networks lives: a set made by default belongs to the
// engine running at the time, while an installed one outlasts engines until resetAdNetworks(). The
// set would otherwise carry over into the next test, so the fixture's destructor resets it.
class AdNetworkSetTest : public testing::Test {
  protected:
    ~AdNetworkSetTest() override { resetAdNetworks(); }
};

TEST_F(AdNetworkSetTest, SimulatedByDefaultAndMadeAgainForTheNextEngine) {
    SimulatedAdSettings settings;
    settings.video.video = AdReadiness::after(0);
    setSimulatedAdSettings(settings);
    std::shared_ptr<VideoNetwork> first;
    {
        test::Harness h;
        AdNetworks& n = adNetworks();
        ASSERT_TRUE(n.complete());
        EXPECT_NE(dynamic_cast<SimulatedVideoNetwork*>(n.video.get()), nullptr);
        EXPECT_EQ(adNetworks().video, n.video) << "the same set while the engine runs";
        // Keeping the old network alive means its address cannot be reused, so the comparison with
        // the new one is reliable.
        first = n.video;
    }
    test::Harness h;
    AdNetworks& n = adNetworks();
    EXPECT_NE(n.video, first) << "the old set posted to an engine that is gone";
    first.reset();
    n.video->initialise("game");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Readiness arrives through the engine's queue, so stepping the harness is what lets isReady()
    // change; five seconds bound the wait.
    while (!n.video->isReady() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        h.step();
    }
    EXPECT_TRUE(n.video->isReady()) << "events reach the new engine";
}

TEST_F(AdNetworkSetTest, InstalledDoublesStayAcrossEngines) {
    ScriptedAdNetworks doubles;
    installAdNetworks(asAdNetworks(doubles));
    {
        test::Harness h;
        EXPECT_EQ(adNetworks().video.get(), doubles.video.get());
    }
    test::Harness h;
    EXPECT_EQ(adNetworks().adUnits.get(), doubles.adUnits.get());
    resetAdNetworks();
    EXPECT_NE(adNetworks().adUnits.get(), doubles.adUnits.get());
}

}  // namespace
}  // namespace iron
