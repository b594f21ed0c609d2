// The rewarded video: 500 cash or 50 coins for a finished one, nothing otherwise, the menu
// refreshed.
#include <gtest/gtest.h>

#include <climits>

#include "ads/ads.h"
#include "ads_fixture.h"

namespace iron {
namespace {

using test::AdsTest;

// Plays the rewarded video through the scripted network and reads the wallet back from the
// preferences. A show records the player's choice and pays nothing; the result given to finishShow
// then decides the payment, the log line and whether the menu's hook is called. The preferences
// are a fresh in-memory store for each test, so a wallet not written beforehand reads as the
// default passed in.
struct RewardCase {
    const char* name;
    std::string choice;
    ShowResult result;
    int32_t cash;   // "TotalCash" read with its default 200 afterwards
    int32_t coins;  // "TotalCoins" read with its default 0 afterwards
    LogLevel level;
    // Compared with the last line at the level above, so earlier lines at that level do not
    // matter.
    const char* line;
    int menuUpdates;
};

class RewardTest : public AdsTest, public testing::WithParamInterface<RewardCase> {
  protected:
    // Stands in for the menu, which registers the hook to refresh its wallet texts.
    RewardTest() {
        // The hook is shared by the module and captures this fixture, so the destructor has to
        // take it out before the counter is gone.
        setRewardPaidHook([this] { ++updates; });
    }
    ~RewardTest() override { setRewardPaidHook(nullptr); }
    int updates = 0;
};

TEST_P(RewardTest, PaysOnlyAFinishedVideoOfAKnownChoice) {
    const RewardCase& c = GetParam();
    AdsManager& m = makeManager();
    h.step();
    m.ShowRewardedVideo_Vidnet_Callback(c.choice);
    EXPECT_EQ(m.CashCoins, c.choice);
    EXPECT_EQ(doubles.video->placements, (std::vector<std::string>{"rewardedVideo"}));
    // The key has not been written yet, so this reads the default; a payment made too early would
    // give 700.
    EXPECT_EQ(PrefsStore::shared().read("TotalCash", 200), 200)
        << "nothing is paid before the video ends";
    ASSERT_TRUE(doubles.video->finishShow(c.result));
    EXPECT_EQ(PrefsStore::shared().read("TotalCash", 200), c.cash);
    EXPECT_EQ(PrefsStore::shared().read("TotalCoins", 0), c.coins);
    EXPECT_EQ(h.log().texts(c.level).back(), c.line);
    EXPECT_EQ(updates, c.menuUpdates);
}

// Cash starts from its default: 200 + 500 = 700. Choices are matched by exact case, so "Cash" is
// logged as completed but pays nothing and does not refresh the menu.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardTest,
    testing::Values(
        RewardCase{"cashFinished", "cash", ShowResult::Finished, 700, 0, LogLevel::Plain,
                   "Video completed - Offer a reward to the player", 1},
        RewardCase{"coinFinished", "coin", ShowResult::Finished, 200, 50, LogLevel::Plain,
                   "Video completed - Offer a reward to the player", 1},
        RewardCase{"otherChoiceFinished", "Cash", ShowResult::Finished, 200, 0, LogLevel::Plain,
                   "Video completed - Offer a reward to the player", 0},
        RewardCase{"skipped", "cash", ShowResult::Skipped, 200, 0, LogLevel::Warning,
                   "Video was skipped - Do NOT reward the player", 0},
        RewardCase{"failed", "coin", ShowResult::Failed, 200, 0, LogLevel::Error,
                   "Video failed to show", 0}),
    [](const testing::TestParamInfo<RewardCase>& param) { return std::string(param.param.name); });

struct WalletCase {
    const char* name;
    int32_t cash, coins;            // before
    int32_t cashAfter, coinsAfter;  // after one cash and one coin reward
};

class RewardWallets : public AdsTest, public testing::WithParamInterface<WalletCase> {};

// Some: 1234 + 500 = 1734 and 7 + 50 = 57. Full: INT32_MAX - 100 + 500 would pass the limit by
// 400, so the wallet stops at INT32_MAX instead of wrapping to a negative amount; the coins are at
// the limit already.
TEST_P(RewardWallets, RewardsAddToWhatTheWalletHoldsUpToItsLimit) {
    const WalletCase& c = GetParam();
    PrefsStore::shared().write("TotalCash", c.cash);
    PrefsStore::shared().write("TotalCoins", c.coins);
    AdsManager& m = makeManager();
    h.step();
    m.ShowRewardedVideo_Vidnet_Callback("cash");
    doubles.video->finishShow(ShowResult::Finished);
    m.ShowRewardedVideo_Vidnet_Callback("coin");
    doubles.video->finishShow(ShowResult::Finished);
    EXPECT_EQ(PrefsStore::shared().read("TotalCash", 200), c.cashAfter);
    EXPECT_EQ(PrefsStore::shared().read("TotalCoins", 0), c.coinsAfter);
    EXPECT_FALSE(h.log().contains("error"));  // outside the menu the refresh is simply skipped
}

INSTANTIATE_TEST_SUITE_P(
    Wallets, RewardWallets,
    testing::Values(WalletCase{"Some", 1234, 7, 1734, 57},
                    WalletCase{"Full", INT32_MAX - 100, INT32_MAX, INT32_MAX, INT32_MAX}),
    [](const testing::TestParamInfo<WalletCase>& p) { return std::string(p.param.name); });

TEST_F(AdsTest, TheRewardedVideoIsShownWithoutAskingWhetherOneIsReady) {
    AdsManager& m = makeManager();
    h.step();
    clearJournal();
    m.ShowRewardedVideo_Vidnet_Callback("coin");
    // A single entry: neither video.isReady before the show nor video.initialise after it, unlike
    // ShowVidnetAd.
    EXPECT_EQ(journal(), (AdCallJournal{"video.show rewardedVideo"}));
}

}  // namespace
}  // namespace iron
