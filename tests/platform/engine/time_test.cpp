// Time scale 0 freezes everything on scaled time and nothing on real time or frame counts.
#include <gtest/gtest.h>

#include "testkit/harness.h"
#include "testkit/recorder.h"

namespace iron {
namespace {

using test::Harness;

class Clocks : public Component {
public:
    int physicsTicks = 0;
    int delayedCalls = 0;
    int scaledWaits = 0, realWaits = 0, frameWaits = 0;
    void onPhysicsTick() override { ++physicsTicks; }
    void Ping() { ++delayedCalls; }
    Routine scaled() {
        for (;;) {
            co_await seconds(0.1);
            ++scaledWaits;
        }
    }
    Routine real() {
        for (;;) {
            co_await realSeconds(0.1);
            ++realWaits;
        }
    }
    Routine frames() {
        for (;;) {
            co_await nextFrame();
            ++frameWaits;
        }
    }
};

TEST(Time, ScaleZeroStopsScaledTimeOnly) {
    Harness h(0.02f);
    registry().add<Clocks>("Clocks", [](TypeBuilder<Clocks>& t) { t.method("Ping", &Clocks::Ping); });
    auto& c = h.make("C").add<Clocks>();
    c.startRoutine(c.scaled());
    c.startRoutine(c.real());
    c.startRoutine(c.frames());
    c.callLater("Ping", 0.05f);
    h.time().setTimeScale(0);
    double clockBefore = h.time().gameClock();
    h.step(50);  // one real second
    EXPECT_EQ(h.time().gameClock(), clockBefore);
    EXPECT_EQ(h.time().frameStep(), 0.0f);
    EXPECT_NEAR(h.time().realFrameStep(), 0.02f, 1e-6);
    EXPECT_EQ(c.physicsTicks, 0);
    EXPECT_EQ(c.delayedCalls, 0);
    EXPECT_EQ(c.scaledWaits, 0);
    EXPECT_EQ(c.realWaits, 10);
    EXPECT_EQ(c.frameWaits, 50);

    h.time().setTimeScale(1);
    h.step(50);
    EXPECT_EQ(c.physicsTicks, 50);
    EXPECT_EQ(c.delayedCalls, 1);
    EXPECT_EQ(c.scaledWaits, 10);
    EXPECT_NEAR(h.time().gameClock() - clockBefore, 1.0, 1e-6);
}

TEST(Time, PhysicsTicksFollowTheAccumulatedScaledTime) {
    struct Case {
        float frameStep;
        float timeScale;
        int frames;
        int ticks;
    } cases[] = {
        {1.0f / 60, 1, 60, 50},   // 50 ticks a second at any frame rate
        {1.0f / 30, 1, 30, 50},
        {0.01f, 1, 100, 50},
        {1.0f / 60, 0.5f, 120, 50},
    };
    for (const auto& c : cases) {
        Harness h(c.frameStep);
        auto& clocks = h.make("C").add<Clocks>();
        h.time().setTimeScale(c.timeScale);
        h.step(c.frames);
        EXPECT_NEAR(clocks.physicsTicks, c.ticks, 1) << c.frameStep << " x" << c.timeScale;
    }
}

TEST(Time, DeltaIsThePhysicsStepInsidePhysicsTicks) {
    Harness h(1.0f / 30);
    struct Probe : Component {
        float inTick = -1, inFrame = -1;
        void onPhysicsTick() override { inTick = frameTime().delta(); }
        void onFrame() override { inFrame = frameTime().delta(); }
    };
    auto& p = h.make("P").add<Probe>();
    h.step(2);
    EXPECT_FLOAT_EQ(p.inTick, 0.02f);
    EXPECT_FLOAT_EQ(p.inFrame, 1.0f / 30);
}

}  // namespace
}  // namespace iron
