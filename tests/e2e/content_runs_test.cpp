// The game's content played through: the last level of every environment with the first and
// the last vehicle, the rate prompt after the sixth, and vehicles bought in the garage (one with
// exactly what it costs).
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_runs.h"
#include "platform/prefs/prefs.h"

namespace iron::e2e {
namespace {

struct LastLevelRun {
    int mode;     // the environment, 1-3
    int vehicle;  // the first (the weakest shots) or the last
};

void PrintTo(const LastLevelRun& run, std::ostream* os) {
    *os << "environment " << run.mode << ", vehicle " << run.vehicle;
}

class LastLevel : public testing::TestWithParam<LastLevelRun> {};

// The first vehicle on the last level is the floor of the difficulty curve: a player who has
// bought nothing can still win it; the last vehicle is what the garage leads to.
TEST_P(LastLevel, TheBotWinsItWithTheFirstAndTheLastVehicleAndIsAskedToRate) {
    const LastLevelRun& run = GetParam();
    TempDir dir;
    const std::string recording = (dir / "run.txt").string();
    ProgramRun r = ironshift(dir, {"sim", "--mode", std::to_string(run.mode), "--level", "8",
                                   "--vehicle", std::to_string(run.vehicle), "--bot", "--prefs",
                                   (dir / "p.sqlite3").string(), "--record", recording});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    EXPECT_EQ(result->outcome, "win") << r.out;
    EXPECT_GE(result->kills, result->total);
    // The eighth level asks for a rating; the bot answers "later" on the prompt.
    EXPECT_EQ(pressesIn(recording)["later"], 1) << "no rate prompt after level 8";
}

std::string lastLevelRunName(const testing::TestParamInfo<LastLevelRun>& p) {
    static const char* const kNames[] = {"", "Desert", "Industrial", "Snow"};
    return kNames[p.param.mode] + std::string("Vehicle") + std::to_string(p.param.vehicle);
}

INSTANTIATE_TEST_SUITE_P(Environments, LastLevel,
                         testing::Values(LastLevelRun{1, 0}, LastLevelRun{1, 7}, LastLevelRun{2, 0},
                                         LastLevelRun{2, 7}, LastLevelRun{3, 0},
                                         LastLevelRun{3, 7}),
                         lastLevelRunName);

TEST(RatePrompt, ComesAfterTheSixthLevel) {
    TempDir dir;
    const std::string recording = (dir / "run.txt").string();
    ProgramRun r = ironshift(dir, {"sim", "--mode", "1", "--level", "6", "--vehicle", "7", "--bot",
                                   "--prefs", (dir / "p.sqlite3").string(), "--record", recording});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    ASSERT_EQ(result->outcome, "win") << r.out;
    EXPECT_EQ(pressesIn(recording)["later"], 1);
}

struct Purchase {
    const char* what;
    int vehicle, cash, coins;  // the wallets before; the prices are scripts/gameplay/vehicles.py's
    int cashLeft, coinsLeft;   // after the purchase, before the battle's payout
};

void PrintTo(const Purchase& p, std::ostream* os) {
    *os << p.what;
}

class Garage : public testing::TestWithParam<Purchase> {};

TEST_P(Garage, TheBotBuysTheVehicleItWantsWhenTheWalletsCoverIt) {
    const Purchase& p = GetParam();
    TempDir dir;
    const std::string store = (dir / "p.sqlite3").string();
    ASSERT_EQ(
        ironshift(dir, {"prefs", "set", "TotalCash", std::to_string(p.cash), "--prefs", store})
            .status,
        0);
    ASSERT_EQ(
        ironshift(dir, {"prefs", "set", "TotalCoins", std::to_string(p.coins), "--prefs", store})
            .status,
        0);
    ProgramRun r = ironshift(dir, {"sim", "--mode", "1", "--level", "1", "--vehicle",
                                   std::to_string(p.vehicle), "--bot", "--prefs", store});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(lineAfter(r.out, "unlocked vehicle")) << "bought, not unlocked: " << r.out;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    std::string error;
    auto prefs = PrefsStore::open(store, error);
    ASSERT_TRUE(prefs) << error;
    for (int v = 1; v < 8; ++v)
        EXPECT_EQ(prefs->read(composedKey("GunUnlcked", v), 0), v == p.vehicle) << v;
    EXPECT_EQ(prefs->read("Equiped", -1), p.vehicle);
    EXPECT_EQ(prefs->read("TotalCash", -1), p.cashLeft + result->cash);
    EXPECT_EQ(prefs->read("TotalCoins", -1), p.coinsLeft + result->coinsAdded);
}

INSTANTIATE_TEST_SUITE_P(Purchases, Garage,
                         testing::Values(Purchase{"vehicle 1 for 900 cash", 1, 2000, 0, 1100, 0},
                                         Purchase{
                                             "vehicle 2 with exactly its 1800 cash and 300 coins",
                                             2, 1800, 300, 0, 0}),
                         [](const testing::TestParamInfo<Purchase>& p) {
                             return "Vehicle" + std::to_string(p.param.vehicle);
                         });

}  // namespace
}  // namespace iron::e2e
