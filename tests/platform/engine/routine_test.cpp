// Routines: run at once until the first wait, resume frame by frame, end with their object.
#include <gtest/gtest.h>

#include "testkit/harness.h"

namespace iron {
namespace {

using test::Harness;

class Typist : public Component {
public:
    std::string text;
    bool startOnFirstFrame = true;
    void onFirstFrame() override {
        if (startOnFirstFrame) startRoutine(type());
    }
    Routine type() {
        for (;;) {
            text += 'x';
            co_await nextFrame();
        }
    }
    Routine wait(double s, bool* done) {
        co_await seconds(s);
        *done = true;
    }
};

TEST(Routine, OneCharacterPerFrame) {
    Harness h;
    auto& t = h.make("T").add<Typist>();
    for (int n = 1; n <= 5; ++n) {
        h.step();
        EXPECT_EQ(t.text.size(), size_t(n));
    }
}

TEST(Routine, RunsAtOnceUntilItsFirstWait) {
    Harness h;
    auto& t = h.make("T").add<Typist>();
    t.startOnFirstFrame = false;
    t.startRoutine(t.type());
    EXPECT_EQ(t.text, "x");
}

TEST(Routine, EndsWhenItsObjectIsSwitchedOffAndDoesNotComeBack) {
    Harness h;
    auto& o = h.make("T");
    auto& t = o.add<Typist>();
    h.step(3);
    o.setActive(false);
    o.setActive(true);
    h.step(3);
    EXPECT_EQ(t.text, "xxx");
    EXPECT_EQ(h.engine().routines().size(), 0u);
}

TEST(Routine, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    Harness h(0.02f);
    auto& t = h.make("T").add<Typist>();
    t.startOnFirstFrame = false;
    bool done = false;
    t.startRoutine(t.wait(0.3, &done));
    h.step(14);
    EXPECT_FALSE(done);
    h.step(1);
    EXPECT_TRUE(done);
}

TEST(Routine, EndsWhenItsObjectIsRemoved) {
    Harness h;
    auto& o = h.make("T");
    auto& t = o.add<Typist>();
    t.startOnFirstFrame = false;
    bool done = false;
    t.startRoutine(t.wait(0.1, &done));
    h.scene().remove(o);
    h.step(20);
    EXPECT_FALSE(done);
    EXPECT_EQ(h.engine().routines().size(), 0u);
}

// A routine that switches its own object off mid-way must end cleanly.
class SelfStopper : public Component {
public:
    int steps = 0;
    Routine run() {
        ++steps;
        co_await nextFrame();
        ++steps;
        object().setActive(false);
        co_await nextFrame();
        ++steps;
    }
};

TEST(Routine, SwitchingItsOwnObjectOffEndsIt) {
    Harness h;
    auto& s = h.make("S").add<SelfStopper>();
    s.startRoutine(s.run());
    h.step(5);
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(h.engine().routines().size(), 0u);
}

}  // namespace
}  // namespace iron
