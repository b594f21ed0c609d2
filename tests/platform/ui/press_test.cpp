// Press routing: the topmost shown interactable widget under the point, acting in the input step.
#include <algorithm>
#include <functional>

#include "ui_fixture.h"

namespace iron::test {
namespace {

using PressTest = UiTest;

// Half of the 1280 x 720 reference screen, so a widget at position {} has its centre here and one
// at {300, 0, 0} has its centre at (940, 360).
const Vec2 kCentre{640, 360};

/// Presses another button from inside a press handler.
class UiSystemPresser : public Component {
  public:
    // Has to be set before go() runs, because go() dereferences it with no null check.
    Button* target = nullptr;
    void go() { scene()->service<UiSystem>().pressButton(*target); }
};

// press() finds the widget at once but puts its handlers off, so the probe is still empty before
// the step. The second step proves that the waiting press was used up by the first.
TEST_F(PressTest, HandlersRunInTheNextInputStepNotAtThePress) {
    button("play", {}, {200, 100, 0});
    EXPECT_NE(ui().press(kCentre), nullptr);
    EXPECT_TRUE(probe->calls.empty());
    h.step();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"play"});
    h.step();
    EXPECT_EQ(probe->calls.size(), 1u);  // one press, one call
}

TEST_F(PressTest, TopmostWidgetTakesThePress) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the lambdas in the table capture nothing. What
        // it builds lands on t.canvas, which the loop below has pointed at the case's own canvas.
        std::function<void(UiTest&)> build;
        const char* expected;  // "" when nothing is pressed
    };
    const Case cases[] = {
        {"later sibling is above",
         [](UiTest& t) {
             // Both buttons cover the same rectangle, so their order in the scene is all that can
             // decide between them.
             t.button("first", {}, {200, 100, 0});
             t.button("second", {}, {200, 100, 0});
         },
         "second"},
        {"child is above its parent",
         [](UiTest& t) {
             auto& parent = t.button("panel", {}, {400, 400, 0}).object();
             t.button("inner", {}, {50, 50, 0}, &parent);
         },
         "inner"},
        {"parent still gets presses beside its child",
         [](UiTest& t) {
             // The inner button covers 125 to 175 units right of and above the centre. A press on
             // the centre misses it but is still within the panel, which reaches 200 units each
             // way.
             auto& parent = t.button("panel", {}, {400, 400, 0}).object();
             t.button("inner", {150, 150, 0}, {50, 50, 0}, &parent);
         },
         "panel"},
        {"a press beside every widget hits nothing",
         [](UiTest& t) {
             // Covers 290 to 310 units right of the centre, so the press on the centre falls well
             // to its left.
             t.button("small", {300, 0, 0}, {20, 20, 0});
         },
         ""},
        {"a non-interactable button lets the press through",
         [](UiTest& t) {
             t.button("under", {}, {200, 100, 0});
             t.button("disabled", {}, {200, 100, 0}).interactable = false;
         },
         "under"},
        {"a hidden button is skipped",
         [](UiTest& t) {
             t.button("under", {}, {200, 100, 0});
             t.button("hidden", {}, {200, 100, 0}).object().setActive(false);
         },
         "under"},
        {"a button under a hidden parent is skipped",
         [](UiTest& t) {
             t.button("under", {}, {200, 100, 0});
             auto& panel = t.widget("panel", {}, {400, 400, 0});
             t.button("inside", {}, {200, 100, 0}, &panel);
             panel.setActive(false);
         },
         "under"},
        {"a disabled button component is skipped",
         [](UiTest& t) {
             t.button("under", {}, {200, 100, 0});
             t.button("off", {}, {200, 100, 0}).setEnabled(false);
         },
         "under"},
        {"a blocking image above stops the press",
         [](UiTest& t) {
             t.button("under", {}, {200, 100, 0});
             t.widget("pop-up", {}, {600, 600, 0}).add<Image>().blocksPresses = true;
         },
         ""},
        {"a plain image above does not",
         [](UiTest& t) {
             t.button("under", {}, {200, 100, 0});
             t.widget("lock", {}, {600, 600, 0}).add<Image>();
         },
         "under"},
        {"a canvas with a lower sort order is below, though later in the scene",
         [](UiTest& t) {
             // The back canvas is made after this one and would be on top by scene order. Its sort
             // order of -1 has to outweigh that.
             t.button("above", {}, {200, 100, 0});
             auto& back = t.h.make("Back canvas");
             back.add<Canvas>().sortOrder = -1;
             t.button("behind", {}, {200, 100, 0}, &back);
         },
         "above"},
        {"a disabled canvas takes nothing",
         [](UiTest& t) {
             t.button("below", {}, {200, 100, 0});
             auto& top = t.h.make("Top canvas");
             top.add<Canvas>().setEnabled(false);
             t.button("on top", {}, {200, 100, 0}, &top);
         },
         "below"},
    };
    // button() and widget() put their objects under the fixture's canvas, so the loop redirects
    // that pointer for each case. The saved value is put back at the end, as the last case's
    // canvas is gone by then.
    Canvas* const shared = canvas;
    for (const auto& c : cases) {
        // Each case builds on a canvas of its own, removed with everything else it made.
        std::vector<SceneObject*> before;
        // Taken before the case canvas is made, so that canvas counts as new and is removed with
        // the rest, while the shared canvas and the probe stay.
        for (auto& r : h.scene().roots()) before.push_back(r.get());
        canvas = &h.make(c.name).add<Canvas>();
        probe->calls.clear();

        c.build(*this);
        ui().press(kCentre);
        h.step();
        std::vector<std::string> expected;
        // For "" the list stays empty, so such a case demands that no handler ran at all, not that
        // one noted an empty name.
        if (*c.expected) expected.push_back(c.expected);
        EXPECT_EQ(probe->calls, expected) << c.name;
        // The new roots are gathered first and removed in a second loop, so that nothing is
        // removed while roots() is being walked.
        std::vector<SceneObject*> made;
        for (auto& r : h.scene().roots())
            if (std::find(before.begin(), before.end(), r.get()) == before.end())
                made.push_back(r.get());
        for (SceneObject* o : made) h.scene().remove(*o);
        h.step();
    }
    canvas = shared;
}

TEST_F(PressTest, WidgetChangedBetweenPressAndInputStepDoesNotAct) {
    auto& hidden = button("hidden later", {}, {200, 100, 0});
    auto& disabled = button("disabled later", {300, 0, 0}, {200, 100, 0});
    auto& removed = button("removed later", {-300, 0, 0}, {200, 100, 0});
    // The buttons are 200 wide with centres at x = 340, 640 and 940, so they do not overlap and
    // each press finds its own button. All three are accepted and wait.
    ui().press(kCentre);
    ui().press({940, 360});
    ui().press({340, 360});
    EXPECT_EQ(ui().pendingCount(), 3u);
    // Each button now becomes unfit in a different way after its press was accepted. An empty
    // probe therefore means that fitness is checked again when the step serves the waiting
    // presses.
    hidden.object().setActive(false);
    disabled.interactable = false;
    h.scene().remove(removed.object());
    h.step();
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(PressTest, PressButtonForBotsAndShortcuts) {
    auto& b = button("pause", {}, {200, 100, 0});
    EXPECT_TRUE(ui().pressButton(b));
    h.step();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"pause"});
    // The button's parent is the canvas object, so this hides the button without touching its own
    // flags. pressButton() then answers false and leaves nothing waiting.
    b.object().parent()->setActive(false);
    EXPECT_FALSE(ui().pressButton(b));
    EXPECT_EQ(ui().pendingCount(), 0u);
}

TEST_F(PressTest, PressedLookLastsAMomentAndDisabledLookWins) {
    auto& b = button("fire", {}, {200, 100, 0});
    EXPECT_EQ(b.look(), ButtonLook::Normal);
    ui().press(kCentre);
    h.step();
    EXPECT_EQ(b.look(), ButtonLook::Pressed);
    EXPECT_EQ(b.tint(), b.pressedColor);
    // No finger is down here, so the pressed look ends by time alone, and 0.2 seconds is enough
    // for it to pass.
    h.stepSeconds(0.2);
    EXPECT_EQ(b.look(), ButtonLook::Normal);
    // look() reads this field when asked, so the disabled look shows without another step.
    b.interactable = false;
    EXPECT_EQ(b.look(), ButtonLook::Disabled);
}

TEST_F(PressTest, PressHandlerThatPressesAgainWaitsForTheNextFrame) {
    auto& again = button("again", {300, 0, 0}, {100, 100, 0});
    auto& first = button("first", {}, {100, 100, 0});
    // A second handler on the first button presses the other one through the system.
    registry().add<UiSystemPresser>("UiSystemPresser", [](TypeBuilder<UiSystemPresser>& t) {
        // The binding below finds the method by this text, so the two spellings must match.
        t.method("go", &UiSystemPresser::go);
    });
    auto& presser = h.make("Presser").add<UiSystemPresser>();
    presser.target = &again;
    // Added after the binding that button() made, so "first" is noted before go() asks for the
    // other press. That press waits for the second step; if it were served in the same one, a
    // handler that pressed its own button could keep the step from ending.
    first.onPress.push_back(Binding{ObjectRef(presser.object()), "UiSystemPresser", "go", {}});
    ui().press(kCentre);
    h.step();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"first"});
    h.step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"first", "again"}));
}

TEST_F(PressTest, PressOnASliderSetsItsValueAtThePoint) {
    auto& s = widget("Volume", {}, {200, 20, 0}).add<Slider>();
    s.setMaxValue(100);
    // The slider runs from x = 540 to 740, so the point is (590 - 540) / 200 = 0.25 along it,
    // which gives 25 on a range of 0 to 100.
    EXPECT_EQ(ui().press({590, 360}), &s);  // a quarter of the way along
    h.step();
    EXPECT_NEAR(s.value(), 25, 1e-3);
}

}  // namespace
}  // namespace iron::test
