// The countdown: its display, red at 10 seconds, frozen at time scale 0, hidden below 0; the
// player's health.
#include "battle/timer_controller.h"

#include <gtest/gtest.h>

#include "battle/player_health_controller.h"
#include "battle_fixture.h"
#include "platform/anim/animation_controller.h"

namespace iron {
namespace {

using test::BattleHarness;
using test::BattleOptions;

struct DisplayCase {
    float remaining;
    const char* text;
    int minutes, seconds;
};

class Display : public testing::TestWithParam<DisplayCase> {};

TEST_P(Display, TwoDigitMinutesAndSecondsWithinRange) {
    int32_t m = -1, s = -1;
    EXPECT_EQ(TimerController::display(GetParam().remaining, &m, &s), GetParam().text);
    EXPECT_EQ(m, GetParam().minutes);
    EXPECT_EQ(s, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Remaining, Display,
    testing::Values(DisplayCase{90, "01:30", 1, 30}, DisplayCase{89.983f, "01:30", 1, 30},
                    DisplayCase{65, "01:05", 1, 5}, DisplayCase{119.6f, "02:00", 2, 0},
                    DisplayCase{119.4f, "02:00", 2, 0}, DisplayCase{60.0f, "01:00", 1, 0},
                    DisplayCase{59.5f, "01:00", 1, 0}, DisplayCase{59.0f, "00:59", 0, 59},
                    DisplayCase{10.0f, "00:10", 0, 10}, DisplayCase{0.2f, "00:01", 0, 1},
                    DisplayCase{0.0f, "00:00", 0, 0}, DisplayCase{-0.4f, "00:00", 0, 0},
                    DisplayCase{-0.7f, "00:00", 0, 0}, DisplayCase{-75.0f, "00:00", 0, 0},
                    DisplayCase{6000.0f, "100:00", 100, 0}));

TEST(Display, SecondsNeverLeaveZeroToFiftyNine) {
    for (float t = -3; t < 200; t += 0.037f) {
        int32_t m = 0, s = 0;
        const std::string text = TimerController::display(t, &m, &s);
        ASSERT_GE(s, 0) << t;
        ASSERT_LE(s, 59) << t;
        ASSERT_GE(m, 0) << t;
        ASSERT_EQ(text.size(), 5u) << t;
    }
}

/// A battle whose first level counts down from `seconds`, past its objective.
struct Countdown {
    explicit Countdown(int seconds, float step = 1.0f / 60.0f)
        : run(BattleOptions{.times = {seconds}}, step) {
        pulse = &run.b.timerText->object().add<AnimationController>();
        pulse->setEnabled(false);
        run.h.step();
    }
    BattleHarness run;
    AnimationController* pulse = nullptr;
    TimerController& timer() { return *run.b.timer; }
    Text& text() { return *run.b.timerText; }
    bool shown() { return timer().TimerObject->activeSelf(); }
};

TEST(Timer, HiddenUntilTheBattleStartsIt) {
    BattleHarness run;
    EXPECT_FALSE(run.b.timer->isTime);
    EXPECT_EQ(run.b.timer->time, 10.0f);
    // Its own frame tick comes in the first frame, after the manager's first frame set it.
    run.b.manager->setEnabled(false);
    run.h.step(2);
    EXPECT_FALSE(run.b.timer->TimerObject->activeSelf());
}

TEST(Timer, NinetySecondsReadOneThirtyOnTheFirstShownFrame) {
    Countdown c(90);
    EXPECT_TRUE(c.shown());
    EXPECT_EQ(c.text().text, "01:30");
    EXPECT_EQ(c.timer().minutes, 1);
    EXPECT_EQ(c.timer().seconds, 30);
    EXPECT_NE(c.text().color, Color(1, 0, 0, 1));
}

TEST(Timer, TurnsRedAndPulsesAtTenSecondsLeft) {
    Countdown c(30, 0.25f);
    c.run.dismissObjective();  // typing took 13 s of the 30
    c.timer().time = 11;
    for (int i = 0; i < 3; ++i) {
        c.run.h.step();
        EXPECT_NE(c.text().color, Color(1, 0, 0, 1)) << c.timer().time;
        EXPECT_FALSE(c.pulse->enabled());
    }
    c.run.h.step();
    EXPECT_EQ(c.timer().time, 10.0f);
    EXPECT_EQ(c.text().text, "00:10");
    EXPECT_EQ(c.text().color, Color(1, 0, 0, 1));
    EXPECT_TRUE(c.pulse->enabled());
}

// The display is written once a second; one changed by something else in between is put
// right on the next tick, as is one whose time was set by the code.
TEST(Timer, TheDisplayFollowsTheCountWhateverElseWroteOnIt) {
    Countdown c(90);
    c.run.dismissObjective();
    c.timer().time = 42.5f;
    c.run.h.step();
    EXPECT_EQ(c.text().text, "00:43");
    c.text().setText("??:??");
    c.run.h.step();
    EXPECT_EQ(c.text().text, "00:43");
    c.timer().time = 61;
    c.run.h.step();
    EXPECT_EQ(c.text().text, "01:01");
    EXPECT_EQ(c.timer().minutes, 1);
    EXPECT_EQ(c.timer().seconds, 1);
}

TEST(Timer, StandsStillWhileTheGameIsFrozen) {
    Countdown c(90);
    c.run.dismissObjective();
    c.run.b.manager->BtnAction("pause");
    const float left = c.timer().time;
    const std::string shown = c.text().text;
    c.run.h.step(120);
    EXPECT_EQ(c.timer().time, left);
    EXPECT_EQ(c.text().text, shown);
}

TEST(Timer, AStepBelowZeroEndsTheBattleAndHidesTheDisplayOnTheNextTick) {
    Countdown c(30, 0.3f);
    c.run.dismissObjective();
    c.timer().time = 0.2f;
    c.run.h.step();
    EXPECT_LT(c.timer().time, 0.0f);
    EXPECT_EQ(c.text().text, "00:00");
    EXPECT_TRUE(c.shown());
    EXPECT_FALSE(c.run.b.manager->IsEntered) << "the manager ticked before the timer";
    // The next frame tick: the loss by time, which freezes the game; the display goes.
    c.run.h.step();
    EXPECT_TRUE(c.run.b.manager->IsEntered);
    EXPECT_TRUE(c.run.b.timeUpPanel->activeSelf());
    EXPECT_FALSE(c.shown());
}

TEST(Timer, ACountdownLandingOnZeroShowsZeroAndLosesByTime) {
    Countdown c(30, 0.25f);
    c.run.dismissObjective();
    c.timer().time = 0.5f;
    c.run.h.step(2);
    EXPECT_EQ(c.timer().time, 0.0f);
    EXPECT_EQ(c.text().text, "00:00");
    EXPECT_TRUE(c.shown());
    // The manager ticks first: it loses the battle by time and freezes the game, and the
    // countdown's tick in that same frame must not take it below 0.
    c.run.h.step();
    EXPECT_TRUE(c.run.b.timeUpPanel->activeSelf());
    c.run.h.step(30);
    EXPECT_EQ(c.timer().time, 0.0f);
    EXPECT_EQ(c.text().text, "00:00");
    EXPECT_TRUE(c.shown()) << "a countdown that lands on 0 stays shown";
}

TEST(PlayerHealth, FiveHundredBeforeAnyBattleThenTheBattlesHealth) {
    test::resetForBattleTest();
    EXPECT_EQ(PlayerHealthController::PlayerHealth, 500.0f);
    BattleHarness run(BattleOptions{.health = 250});
    EXPECT_EQ(PlayerHealthController::PlayerHealth, 500.0f) << "set on the first frame";
    run.h.step();
    EXPECT_EQ(PlayerHealthController::PlayerHealth, 250.0f);
}

}  // namespace
}  // namespace iron
