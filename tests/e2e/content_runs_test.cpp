// The game's content played through: the last level of every environment, the rate prompt
// after the sixth, and a vehicle bought with exactly what it costs.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_runs.h"
#include "platform/prefs/prefs.h"

namespace iron::e2e {
namespace {

class LastLevel : public testing::TestWithParam<int> {};

TEST_P(LastLevel, TheBotWinsItWithTheLastVehicleAndIsAskedToRate) {
    const int mode = GetParam();
    TempDir dir;
    const std::string recording = (dir / "run.txt").string();
    ProgramRun r =
        ironshift(dir, {"sim", "--mode", std::to_string(mode), "--level", "8", "--vehicle", "7",
                        "--bot", "--prefs", (dir / "p.sqlite3").string(), "--record", recording});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    EXPECT_EQ(result->outcome, "win") << r.out;
    EXPECT_GE(result->kills, result->total);
    // The eighth level asks for a rating; the bot answers "later" on the prompt.
    EXPECT_EQ(pressesIn(recording)["later"], 1) << "no rate prompt after level 8";
}

std::string environmentName(const testing::TestParamInfo<int>& p) {
    static const char* const kNames[] = {"", "Desert", "Industrial", "Snow"};
    return kNames[p.param];
}

INSTANTIATE_TEST_SUITE_P(Environments, LastLevel, testing::Values(1, 2, 3), environmentName);

TEST(RatePrompt, ComesAfterTheSixthLevel) {
    TempDir dir;
    const std::string recording = (dir / "run.txt").string();
    ProgramRun r = ironshift(dir, {"sim", "--mode", "2", "--level", "6", "--vehicle", "7", "--bot",
                                   "--prefs", (dir / "p.sqlite3").string(), "--record", recording});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    ASSERT_EQ(result->outcome, "win") << r.out;
    EXPECT_EQ(pressesIn(recording)["later"], 1);
}

TEST(Garage, VehicleTwoCostsWhatTheWalletsHoldAndLeavesThemEmptyButForThePayout) {
    // Vehicle 2 costs 1800 cash and 300 coins (scripts/gameplay/vehicles.py).
    TempDir dir;
    const std::string store = (dir / "p.sqlite3").string();
    ASSERT_EQ(ironshift(dir, {"prefs", "set", "TotalCash", "1800", "--prefs", store}).status, 0);
    ASSERT_EQ(ironshift(dir, {"prefs", "set", "TotalCoins", "300", "--prefs", store}).status, 0);
    ProgramRun r = ironshift(
        dir, {"sim", "--mode", "1", "--level", "1", "--vehicle", "2", "--bot", "--prefs", store});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(lineAfter(r.out, "unlocked vehicle")) << "bought, not unlocked: " << r.out;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    std::string error;
    auto prefs = PrefsStore::open(store, error);
    ASSERT_TRUE(prefs) << error;
    EXPECT_EQ(prefs->read("GunUnlcked2", 0), 1);
    EXPECT_EQ(prefs->read("GunUnlcked1", 0), 0) << "only the vehicle bought";
    EXPECT_EQ(prefs->read("Equiped", -1), 2);
    EXPECT_EQ(prefs->read("TotalCash", -1), result->cash);
    EXPECT_EQ(prefs->read("TotalCoins", -1), result->coinsAdded);
}

}  // namespace
}  // namespace iron::e2e
