// Routines: run at once until the first wait, resume frame by frame, end with their object.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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

// Each wait in turn, every step noted with the frame it ran in: a timed wait that follows a
// frame wait (or one of zero seconds) must keep its own rules, and the frame wait after it too.
class Stepper : public Component {
  public:
    std::vector<uint64_t> frames;
    void note() { frames.push_back(frameTime().frameCount()); }
    Routine everyWait() {
        note();
        co_await seconds(0);  // still the next frame, never the same one
        note();
        co_await nextFrame();
        note();
        co_await seconds(0.1);  // five frames of 0.02 s
        note();
        co_await nextFrame();
        note();
        co_await realSeconds(0.04);  // two frames
        note();
        co_await nextFrame();
        note();
    }
    std::string* log = nullptr;
    Routine say(char c, bool timed) {
        for (;;) {
            *log += c;
            if (timed)
                co_await seconds(0.02);
            else
                co_await nextFrame();
        }
    }
    Routine failAfter(int waits, bool throws) {
        for (int i = 0; i < waits; ++i) co_await nextFrame();
        if (throws) throw std::runtime_error("out of fuel");
    }
};

TEST(Routine, EachWaitResumesInItsOwnFrame) {
    Harness h(0.02f);
    auto& s = h.make("S").add<Stepper>();
    h.step();
    s.startRoutine(s.everyWait());
    h.step(3);
    h.engine().time().setTimeScale(0);
    h.step(7);
    h.engine().time().setTimeScale(1);
    h.step(8);
    ASSERT_EQ(s.frames.size(), 7u);
    std::vector<uint64_t> gaps;
    for (size_t i = 1; i < s.frames.size(); ++i) gaps.push_back(s.frames[i] - s.frames[i - 1]);
    // seconds(0.1) had one frame before the freeze and its other four after the thaw.
    EXPECT_EQ(gaps, (std::vector<uint64_t>{1, 1, 5 + 7, 1, 2, 1}));
}

TEST(Routine, DueRoutinesResumeInTheOrderTheyStarted) {
    Harness h(0.02f);
    auto& s = h.make("S").add<Stepper>();
    std::string log;
    s.log = &log;
    h.step();
    s.startRoutine(s.say('a', false));
    s.startRoutine(s.say('b', true));
    s.startRoutine(s.say('c', false));
    h.step(2);
    EXPECT_EQ(log, "abcabcabc");
}

TEST(Routine, OneThatEndsOrFailsGoesAndTheOthersGoOn) {
    Harness h;
    auto& s = h.make("S").add<Stepper>();
    std::string log;
    s.log = &log;
    h.step();
    s.startRoutine(s.failAfter(1, true));
    s.startRoutine(s.say('a', false));
    s.startRoutine(s.failAfter(2, false));
    s.startRoutine(s.failAfter(0, true));  // fails inside startRoutine
    h.step(3);
    EXPECT_EQ(log, "aaaa");
    EXPECT_EQ(h.engine().routines().size(), 1u);
    EXPECT_EQ(h.log().texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(h.log().contains("routine on /S: out of fuel"));
}

// Routines whose steps start, stop or fail others while they wait for time of their own: what
// one step leaves for the scheduler (its seconds, what it raised) must never reach another.
class Nester : public Component {
  public:
    std::vector<std::pair<char, uint64_t>> steps;  // (which, frame)
    void note(char c) { steps.push_back({c, frameTime().frameCount()}); }
    Routine timed(char c, double s) {
        note(c);
        co_await seconds(s);
        note(c);
    }
    Routine startsAnotherThenWaits() {
        note('A');
        startRoutine(timed('B', 0.1));  // runs to its own wait inside this step
        co_await seconds(0.3);
        note('A');
    }
    Routine stopsItselfThenFails() {
        co_await nextFrame();
        object().setActive(false);
        throw std::runtime_error("raised after its end");
    }
    Routine failsAtOnce() {
        throw std::runtime_error("no fuel");
        co_return;
    }
    Routine endsCleanly() {
        co_await nextFrame();
        co_await nextFrame();
    }
};

TEST(Routine, AStepsWaitAndErrorStayWithIt) {
    struct Case {
        const char* what;
        void (*run)(Harness&, Nester&, SceneObject& other);
        std::vector<std::pair<char, uint64_t>> steps;  // frames counted from the start
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases{
        {"a timed wait started inside another's step keeps its own seconds",
         [](Harness& h, Nester& n, SceneObject&) {
             n.startRoutine(n.startsAnotherThenWaits());
             h.step(20);
         },
         {{'A', 0}, {'B', 0}, {'B', 5}, {'A', 15}},
         {}},
        {"a routine that raises after stopping itself is not logged, nor is one that ends after",
         [](Harness& h, Nester&, SceneObject& other) {
             auto& stopper = other.add<Nester>();
             auto& clean = h.make("Clean").add<Nester>();
             stopper.startRoutine(stopper.stopsItselfThenFails());
             clean.startRoutine(clean.endsCleanly());
             h.step(4);
         },
         {},
         {}},
        {"what a routine raises at once is logged for it alone",
         [](Harness& h, Nester& n, SceneObject&) {
             n.startRoutine(n.failsAtOnce());
             n.startRoutine(n.endsCleanly());
             h.step(4);
         },
         {},
         {"Nester routine on /N: no fuel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(0.02f);
        auto& n = h.make("N").add<Nester>();
        auto& other = h.make("Other");
        h.step();
        const uint64_t start = h.engine().time().frameCount();
        c.run(h, n, other);
        std::vector<std::pair<char, uint64_t>> steps;
        for (auto [which, frame] : n.steps) steps.push_back({which, frame - start});
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(h.log().texts(LogLevel::Error), c.errors);
        EXPECT_EQ(h.engine().routines().size(), 0u);
    }
}

// Starts many routines from inside its own step (more than the scheduler had room for), ends
// one of them at once and stops another before it ever resumes.
class Spawner : public Component {
  public:
    std::string* log = nullptr;
    static constexpr int kChildren = 40;
    static char nameOf(int i) { return char('a' + i % 26); }
    Routine child(char c) {
        for (;;) {
            *log += c;
            co_await nextFrame();
        }
    }
    Routine quick() {
        *log += '!';
        co_return;
    }
    Routine parent() {
        *log += 'P';
        co_await nextFrame();
        *log += 'P';
        std::vector<RoutineId> ids;
        for (int i = 0; i < kChildren; ++i) ids.push_back(startRoutine(child(nameOf(i))));
        startRoutine(quick());
        stopRoutine(ids[1]);
        for (;;) {
            co_await nextFrame();
            *log += 'P';
        }
    }
    Routine sibling() {
        for (;;) {
            *log += 'x';
            co_await nextFrame();
        }
    }
};

TEST(Routine, StartedFromAResumingRoutineRunAtOnceThenFromTheNextFrameInOrder) {
    Harness h;
    auto& s = h.make("S").add<Spawner>();
    std::string log;
    s.log = &log;
    h.step();
    s.startRoutine(s.parent());
    s.startRoutine(s.sibling());
    h.step(2);
    std::string all, allButStopped;
    for (int i = 0; i < Spawner::kChildren; ++i) {
        all += Spawner::nameOf(i);
        if (i != 1) allButStopped += Spawner::nameOf(i);
    }
    // Started: P x. Next frame: P, the children's first steps and the one that ends at once,
    // then x. The frame after: P x, then the children in the order they started.
    EXPECT_EQ(log, "Px" + ("P" + all + "!") + "x" + ("Px" + allButStopped));
    EXPECT_EQ(h.engine().routines().size(), size_t(2 + Spawner::kChildren - 1));
}

}  // namespace
}  // namespace iron
