// Every wallet change stops at the 32-bit limits, and says what it really added.
#include "progress/wallet.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"

namespace iron {
namespace {

// Runs wallet changes against a fresh in-memory store and compares what is stored afterwards with
// what the change reports. The parameterised cases put one starting value in both wallets, change
// both by the same amount and expect the sum to be held within the 32-bit range. The single tests
// cover the defaults used when nothing is stored, and the keys built from a prefix and a number.
struct WalletCase {
    int32_t wallet;
    // Wider than the wallet, so that one change can ask for more than the whole 32-bit range.
    int64_t amount;
    int32_t after;
};

class WalletChanges : public testing::TestWithParam<WalletCase> {};

TEST_P(WalletChanges, StopAtTheLimitsAndReturnWhatWasAdded) {
    const WalletCase& c = GetParam();
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore::shared().write("TotalCash", c.wallet);
    PrefsStore::shared().write("TotalCoins", c.wallet);
    const WalletChange added = progress::changeWallets(c.amount, c.amount);
    EXPECT_EQ(progress::cash(), c.after);
    EXPECT_EQ(progress::coins(), c.after);
    // The cast keeps the subtraction in 64 bits: going from INT32_MIN to INT32_MAX adds
    // 4294967295, which an int32_t cannot hold.
    EXPECT_EQ(added.cash, int64_t(c.after) - c.wallet);
    EXPECT_EQ(added.coins, int64_t(c.after) - c.wallet);
}

// INT32_MAX - 10 plus 1000 stops at INT32_MAX, so 10 is reported as added, not 1000. A full wallet
// given 1 more reports 0.
INSTANTIATE_TEST_SUITE_P(Cases, WalletChanges,
                         testing::Values(WalletCase{200, 600, 800}, WalletCase{800, -150, 650},
                                         WalletCase{INT32_MAX - 10, 1000, INT32_MAX},
                                         WalletCase{INT32_MAX, 1, INT32_MAX},
                                         WalletCase{INT32_MIN + 5, -100, INT32_MIN},
                                         WalletCase{INT32_MIN, INT64_MAX, INT32_MAX},
                                         WalletCase{INT32_MAX, INT64_MIN, INT32_MIN},
                                         WalletCase{7, 0, 7}));

TEST(Wallets, AFirstChangeStartsFromTheDefaultsAndWritesBothKeys) {
    PrefsStore::setShared(PrefsStore::inMemory());
    // Even a change of zero writes both keys; the -1 passed to the reads below would come back for
    // a key that is still absent.
    progress::changeWallets(0, 0);
    EXPECT_EQ(PrefsStore::shared().read("TotalCash", -1), 200);
    EXPECT_EQ(PrefsStore::shared().read("TotalCoins", -1), 0);
    EXPECT_EQ(progress::addToWallet(progress::Wallet::Cash, 500), 500);
    EXPECT_EQ(progress::cash(), 700);
}

TEST(SavedProgress, ComposedKeysAndTheirDefaults) {
    PrefsStore::setShared(PrefsStore::inMemory());
    EXPECT_EQ(progress::composed(keys::GunUnlcked, 10), "GunUnlcked10");
    EXPECT_EQ(progress::levelsUnlocked(2), 1);
    EXPECT_FALSE(progress::owns(3));
    progress::setOwned(3);
    progress::setLevelsUnlocked(2, 4);
    EXPECT_EQ(PrefsStore::shared().read("GunUnlcked3", 0), 1);
    EXPECT_EQ(PrefsStore::shared().read("LevelCompleted2", 0), 4);
    // Settings play only at exactly 1, and a toggle shows on for anything but 0.
    PrefsStore::shared().write("Sound", 2);
    EXPECT_FALSE(progress::soundOn());
    EXPECT_EQ(progress::sound(), 2);
    // "Music" was never written here, so this shows that it is on by default.
    EXPECT_TRUE(progress::musicOn());
}

}  // namespace
}  // namespace iron
