// The balance report's summary: medians, the flags on margins that do not fall, and the text a
// run's process hands back.
#include <gtest/gtest.h>

#include "app/balance/balance_report.h"

namespace iron::app {
namespace {

// Checks summarise, median and the result text's writer and reader on hand-made results, so no
// battle is played here. battle() builds a result from its level, seed, outcome and time left and
// gives them all the same kill counts. The summary test groups such results by level, while the
// text test fills in more fields before sending one through text and back.
BalanceResult battle(int32_t level, int32_t seed, const char* outcome, float timeLeft) {
    BalanceResult r;
    r.job = {1, level, 0, seed, false, false, false};
    r.end.outcome = outcome;
    r.end.timeLeft = timeLeft;
    r.end.kills = 4;
    r.end.totalKills = 4;
    return r;
}

TEST(BalanceSummary, FlagsTheLevelsWhoseMedianMarginDoesNotFallAndThoseNeverWon) {
    BalanceMatrix matrix{{1}, {1, 2, 3, 4}, {0}, {1, 2}, false};
    const std::vector<BalanceResult> results = {
        battle(1, 1, "win", 100),   battle(1, 2, "win", 120),       // median 110
        battle(2, 1, "win", 90),    battle(2, 2, "destroyed", 0),   // only the win: 90
        battle(3, 1, "win", 95),    battle(3, 2, "win", 105),       // 100, not below 90
        battle(4, 1, "time-up", 0), battle(4, 2, "destroyed", 0)};  // never won
    const auto cells = summarise(matrix, results, 1);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0][0].margin, 110);
    // The lost run counts in runs but stays out of the margin; its 0 seconds would otherwise pull
    // the median down to 45.
    EXPECT_EQ(cells[1][0].wins, 1);
    EXPECT_EQ(cells[1][0].runs, 2);
    EXPECT_EQ(cells[1][0].margin, 90);
    EXPECT_FALSE(cells[0][0].flagged);
    EXPECT_FALSE(cells[1][0].flagged);
    // Level 3's 100 shows as 1:40 and is held against level 2's 90, shown as 1:30. Against level
    // 1's 110 it would have passed.
    EXPECT_TRUE(cells[2][0].flagged);
    EXPECT_EQ(cells[2][0].why, "margin 1:40 is not below level 2's 1:30");
    EXPECT_TRUE(cells[3][0].flagged);
    EXPECT_EQ(cells[3][0].why, "never won");
}

TEST(BalanceResultText, ARunsResultReadsBackAsItWasAndBrokenTextIsRefused) {
    BalanceResult r = battle(2, 7, "win", 61.5f);
    r.end.position = {-12.25f, 0, 40.5f};
    r.end.damageTaken = 320;
    r.track.route = {{-118, 0, -118}, {-100, 0, -90.5f}};
    r.track.kills = {{3, 0, 4}};
    r.track.enemyStarts = {{10, 0, 20}, {30, 0, 40}};
    r.track.zone = Vec3{118, 0, 118};
    r.scenery.size = 2;
    r.scenery.cell = 1;
    r.scenery.origin = -1;
    r.scenery.solid = {0, 1, 1, 0};
    BalanceResult back;
    ASSERT_TRUE(readResultText(resultText(r), back));
    EXPECT_EQ(back.end.outcome, "win");
    EXPECT_FLOAT_EQ(back.end.timeLeft, 61.5f);
    EXPECT_FLOAT_EQ(back.end.position.x, -12.25f);
    EXPECT_EQ(back.track.route.size(), 2u);
    EXPECT_FLOAT_EQ(back.track.route[1].z, -90.5f);
    EXPECT_EQ(back.track.kills.size(), 1u);
    EXPECT_EQ(back.track.enemyStarts.size(), 2u);
    ASSERT_TRUE(back.track.zone);
    EXPECT_EQ(back.scenery.solid, r.scenery.solid);
    // In the fourth text the scenery has size 3 but four cells, as many as the size 2 scenery
    // above holds.
    for (const char* broken : {"", "route 1 2\n", "end win 4\n",
                               "end win 4 4 1 40 60 30 0 800 "
                               "200 1 2\nscenery 3 1 0 0101\n",
                               "end win 4 4 1 40 60 30 0 800 200 1 2\nwhat 1\n"}) {
        BalanceResult out;
        EXPECT_FALSE(readResultText(broken, out)) << broken;
    }
}

TEST(BalanceSummary, TheMedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
    // nullopt keeps "no values" apart from a real median of 0.
    EXPECT_EQ(median({}), std::nullopt);
    EXPECT_EQ(median({3}), 3);
    // The input is out of order on purpose: sorted, its middle two are 2 and 3, giving 2.5.
    EXPECT_EQ(median({4, 1, 3, 2}), 2.5f);
    EXPECT_EQ(median({5, 1, 3}), 3);
}

}  // namespace
}  // namespace iron::app
