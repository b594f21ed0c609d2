// Reach, focus and hover: which widgets a press by name, the keys' focus and the mouse can get to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace iron {
namespace {

// Lays out buttons and blocking panels and checks which button a press by name, the keys' focus or
// the mouse can get to. pressButton() and pressFocused() only queue a press; it runs in the next
// h.step(), so the tests step before they read the handler calls in probe->calls. Focus and cover,
// by contrast, are read straight after a change. Panels from dimmer() start switched off and cover
// what lies under them once a test switches them on.
class Focus : public test::UiTest {
  public:
    SceneObject& dimmer(const std::string& name, SceneObject* parent = nullptr) {
        return test::blockingPanel(h, name, parent ? *parent : canvas->object());
    }
    std::string focusedName() {
        Component* c = ui().focused();
        return c ? c->object().name() : "";
    }
};

struct ReachCase {
    const char* what;
    // Changes a fresh canvas that holds a single button, before reach is checked.
    std::function<void(Focus&, SceneObject& root, Button&)> arrange;
    bool reachable;
};

TEST_F(Focus, APressByNameReachesOnlyWhatATapAtItsMiddleWould) {
    const ReachCase cases[] = {
        {"in the clear", [](Focus&, SceneObject&, Button&) {}, true},
        {"under a panel drawn above",
         [](Focus& f, SceneObject& root, Button&) { f.dimmer("Panel", &root).setActive(true); },
         false},
        {"over a panel drawn before it",
         [](Focus& f, SceneObject& root, Button& b) {
             auto& panel = f.dimmer("Backdrop", &root);
             panel.setActive(true);
             // As a child of the panel the button is drawn after it, and so lies on top.
             b.object().setParent(&panel);
         },
         true},
        {"a panel off to the side",
         [](Focus& f, SceneObject& root, Button&) {
             // Spans x from -600 to -400, while the button reaches only from -80 to 80.
             f.widget("Side", {-500, 0, 0}, {200, 200, 0}, &root).add<Image>().blocksPresses = true;
         },
         true},
        {"with no place on the screen (under no canvas), so nothing covers it",
         [](Focus&, SceneObject&, Button& b) { b.object().setParent(nullptr); }, true},
        {"hidden", [](Focus&, SceneObject&, Button& b) { b.object().setActive(false); }, false},
        {"not interactable", [](Focus&, SceneObject&, Button& b) { b.interactable = false; },
         false},
    };
    // The fixture's own canvas is put out of the way, so that each case has just its own.
    canvas->object().setActive(false);
    for (const ReachCase& c : cases) {
        auto& root = h.make(std::string("Canvas ") + c.what);
        root.add<Canvas>();
        Button& b = button("B", {0, 0, 0}, {160, 60, 0}, &root);
        c.arrange(*this, root, b);
        EXPECT_EQ(ui().reachable(b), c.reachable) << c.what;
        EXPECT_EQ(ui().pressButton(b), c.reachable) << c.what;
        h.step();
        EXPECT_EQ(probe->calls.size(), c.reachable ? 1u : 0u) << c.what;
        // Calls are cleared and the root is switched off, so that one case's panel or press cannot
        // leak into the next.
        probe->calls.clear();
        root.setActive(false);
    }
}

TEST_F(Focus, APressByNameIsCheckedAgainWhenItRuns) {
    Button& b = button("pause", {0, 0, 0}, {160, 60, 0});
    SceneObject& panel = dimmer("PausePanel");
    ASSERT_TRUE(ui().pressButton(b));
    // Both presses are accepted, as nothing covers the button yet; the cover is checked a second
    // time when they run.
    ASSERT_TRUE(ui().pressButton(b));
    panel.setActive(true);  // the first press's panel, as the handler would show it
    h.step();
    EXPECT_TRUE(probe->calls.empty()) << "covered by the time it runs";
    EXPECT_TRUE(ui().covered());
    panel.setActive(false);
    EXPECT_FALSE(ui().covered());
}

TEST_F(Focus, KeysMoveTheFocusInReadingOrderAndTowardsASide) {
    // A row of three at the top, one below the middle one.
    button("A", {-200, 100, 0}, {120, 60, 0});
    button("B", {0, 100, 0}, {120, 60, 0});
    button("C", {200, 104, 0}, {120, 60, 0});  // a little off the row still reads in it
    button("D", {0, -100, 0}, {120, 60, 0});
    std::vector<std::string> order;
    for (Component* c : ui().focusable()) order.push_back(c->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));

    EXPECT_EQ(focusedName(), "");
    ASSERT_TRUE(ui().pressFocused());
    EXPECT_EQ(focusedName(), "A") << "the first Enter shows the focus, presses nothing";
    struct Step {
        FocusMove move;
        const char* to;
    };
    // Right at the end of a row stays put. Down from C reaches D although D is off to the side,
    // and Up from D goes to B, straight above it. Previous and Next follow reading order and wrap
    // round: A back to D, D on to A.
    const Step steps[] = {{FocusMove::Right, "B"},    {FocusMove::Right, "C"},
                          {FocusMove::Right, "C"},    {FocusMove::Down, "D"},
                          {FocusMove::Up, "B"},       {FocusMove::Left, "A"},
                          {FocusMove::Previous, "D"}, {FocusMove::Next, "A"}};
    for (const Step& s : steps) {
        ui().moveFocus(s.move);
        EXPECT_EQ(focusedName(), s.to) << "move " << int(s.move);
    }
    ASSERT_TRUE(ui().pressFocused());
    h.step();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"A"});
    auto* a = ui().focused();
    ASSERT_NE(a, nullptr);
    // The cast holds because only buttons were added in this test.
    EXPECT_EQ(static_cast<Button*>(a)->look(), ButtonLook::Pressed);

    // A tap takes the focus away.
    ui().touchDown(1, uiScreenSize() * 0.5f + Vec2(0, -100));
    ui().touchUp(1);
    EXPECT_EQ(focusedName(), "");
}

TEST_F(Focus, DownFromAWideButtonReachesTheRowRightUnderIt) {
    // The main menu's shape: a wide button, a row of two under it, one more further down.
    button("Play", {0, 10, 0}, {320, 90, 0});
    button("Settings", {-170, -95, 0}, {300, 70, 0});
    button("Exit", {170, -95, 0}, {300, 70, 0});
    button("Video", {0, -185, 0}, {360, 60, 0});
    ui().moveFocus(FocusMove::Down);
    ASSERT_EQ(focusedName(), "Play");
    ui().moveFocus(FocusMove::Down);
    // Video is straight below Play but 195 away, and the row of two only 105, so the nearer row
    // wins. Settings and Exit are equally far to the side, and the first in reading order is
    // taken.
    EXPECT_EQ(focusedName(), "Settings");
    ui().moveFocus(FocusMove::Right);
    EXPECT_EQ(focusedName(), "Exit");
    ui().moveFocus(FocusMove::Down);
    EXPECT_EQ(focusedName(), "Video");
    ui().moveFocus(FocusMove::Up);
    // The first Up may land on either button of the row; the second leads from both to Play.
    ui().moveFocus(FocusMove::Up);
    EXPECT_EQ(focusedName(), "Play");
}

TEST_F(Focus, ThePanelOnTopOwnsTheFocusAndALoneButtonIsPressedAtOnce) {
    button("Behind", {0, 200, 0}, {120, 60, 0});
    SceneObject& panel = dimmer("Panel");
    button("Resume", {-100, 0, 0}, {120, 60, 0}, &panel);
    button("Home", {100, 0, 0}, {120, 60, 0}, &panel);
    ui().moveFocus(FocusMove::Next);
    ASSERT_EQ(focusedName(), "Behind");
    panel.setActive(true);
    EXPECT_EQ(focusedName(), "") << "a covered widget holds no focus";
    // The panel has two buttons, so four moves go round it twice and would show any step out to
    // the covered one.
    for (int i = 0; i < 4; ++i) {
        ui().moveFocus(FocusMove::Next);
        EXPECT_NE(focusedName(), "Behind");
    }

    // Space and A press a lone button unasked, never one among several.
    ui().clearFocus();
    // With false a press needs a lone candidate; here there are two, so it is refused and nothing
    // is queued.
    EXPECT_FALSE(ui().pressFocused(false));
    h.step();
    EXPECT_TRUE(probe->calls.empty());
    panel.setActive(false);
    auto& loading = dimmer("Loading");
    loading.setActive(true);
    button("Continue", {0, -160, 0}, {380, 80, 0}, &loading);
    // Behind is covered by the loading panel, which leaves Continue as the only candidate.
    EXPECT_TRUE(ui().pressFocused(false));
    h.step();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Continue"});

    // A canvas that takes no focus (a battle's controls) offers none.
    loading.setActive(false);
    // With both panels off, Behind could take the focus again; the canvas's flag alone keeps it
    // out.
    canvas->focusable = false;
    EXPECT_TRUE(ui().focusable().empty());
    EXPECT_FALSE(ui().moveFocus(FocusMove::Next));
}

TEST_F(Focus, TheMouseHighlightsTheButtonItIsOver) {
    Button& b = button("B", {0, 0, 0}, {160, 60, 0});
    const Vec2 middle = uiScreenSize() * 0.5f;
    ui().hoverAt(middle);
    EXPECT_EQ(b.look(), ButtonLook::Highlighted);
    // 300 to the side is well past the button's half width of 80.
    ui().hoverAt(middle + Vec2(300, 0));
    EXPECT_EQ(b.look(), ButtonLook::Normal);
    ui().hoverAt(middle);
    dimmer("Panel").setActive(true);
    ui().hoverAt(middle);  // the device input tells it again every frame
    EXPECT_EQ(b.look(), ButtonLook::Normal) << "a covered button is not hovered";
}

}  // namespace
}  // namespace iron
