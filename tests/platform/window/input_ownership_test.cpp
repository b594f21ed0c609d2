// Who gets a key, a pad button or a tap: only what a finger could reach, whatever panel is up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/input/look_drag.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fixture.h"
#include "platform/window/desktop_input.h"
#include "platform/window/sdl_events.h"
#include "testkit/harness.h"

namespace iron {
namespace {

using namespace test;

/// What the fixture's buttons do: fire counts, pause and resume switch the pause panel.
struct Battle : Component {
    // The count in others takes the buttons that are neither fire, pause nor resume: "next" and
    // both "home" buttons.
    int shots = 0, pauses = 0, resumes = 0, others = 0;
    ObjectRef pausePanel;
    void Fire() { ++shots; }
    void Other() { ++others; }
    void Pause() {
        ++pauses;
        // Takes effect inside the press itself, so a later press in the same frame already finds
        // the pause button covered.
        pausePanel->setActive(true);
    }
    void Resume() {
        ++resumes;
        pausePanel->setActive(false);
    }
};

// The failure messages print these as numbers: 0 clear, 1 paused, 2 end panel.
enum class Screen { Clear, Paused, EndPanel };

/// A battle's interface in small: a fire button and a joystick at the bottom, "pause" at the top
/// left, and two panels over everything that stop presses: the pause panel with "resume", and
/// an end panel with "next".
struct Ownership : ::testing::Test {
    // Declared before the input system, so it is destroyed after it; the input system is built
    // with this harness's engine.
    Harness h;
    std::unique_ptr<InputSystem> input;
    DesktopInput* desktop = nullptr;
    Battle* battle = nullptr;
    Joystick* stick = nullptr;
    SceneObject* pausePanel = nullptr;
    SceneObject* endPanel = nullptr;

    // Pins a rectangle of fixed size to one anchor point, with the position as an offset from it,
    // y up. Anchor (0, 1) with offset (60, -50) is 60 px from the left edge and 50 px below the
    // top.
    SceneObject& rectObject(const std::string& name, SceneObject& parent, Vec3 anchor, Vec3 at,
                            Vec3 size) {
        auto& o = h.make(name, &parent);
        auto& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.size = size;
        r.setLocalPosition(at);
        return o;
    }
    // Adds a 120 x 80 button whose press calls a method of the Battle component by name. The
    // component must exist by then, and the name must be one that SetUp registers.
    Button& button(const std::string& name, SceneObject& parent, Vec3 anchor, Vec3 at,
                   const char* method) {
        auto& b = rectObject(name, parent, anchor, at, {120, 80, 0}).add<Button>();
        b.onPress.push_back(Binding{ObjectRef(battle->object()), "Battle", method, {}});
        return b;
    }
    SceneObject& dimmer(const std::string& name, SceneObject& parent) {
        return blockingPanel(h, name, parent);
    }

    void SetUp() override {
        registerUiComponents();
        registerInputComponents();
        resetInputState();
        resetUiState();
        registry().add<Battle>("Battle", [](TypeBuilder<Battle>& t) {
            t.method("Fire", &Battle::Fire);
            t.method("Pause", &Battle::Pause);
            t.method("Resume", &Battle::Resume);
            t.method("Other", &Battle::Other);
        });
        // Made before any button, because button() dereferences this pointer for its binding.
        battle = &h.make("Managers").add<Battle>();
        auto& hud = h.make("HUD");
        hud.add<Canvas>().focusable = false;
        stick =
            &rectObject("Joystick", hud, {0, 0, 0}, {150, 150, 0}, {200, 200, 0}).add<Joystick>();
        button("TankFireButton", hud, {1, 0, 0}, {-100, 100, 0}, "Fire");
        button("pause", hud, {0, 1, 0}, {60, -50, 0}, "Pause");
        auto& panels = h.make("Panels");
        // Places the panels over the HUD, whose canvas keeps the default order, so that an active
        // panel covers the fire and pause buttons.
        panels.add<Canvas>().sortOrder = 10;
        pausePanel = &dimmer("GamePausePanel", panels);
        // The offsets of -100 and 100 leave a gap between the two buttons: each is 120 wide, so
        // they span 480 to 600 and 680 to 800 across.
        button("resume", *pausePanel, {0.5f, 0.5f, 0}, {-100, 0, 0}, "Resume");
        button("home", *pausePanel, {0.5f, 0.5f, 0}, {100, 0, 0}, "Other");
        endPanel = &dimmer("GameCompletePanel", panels);
        button("next", *endPanel, {0.5f, 0.5f, 0}, {-100, 0, 0}, "Other");
        button("home", *endPanel, {0.5f, 0.5f, 0}, {100, 0, 0}, "Other");
        // Can be set only now that the panel exists; Pause and Resume go through this reference.
        battle->pausePanel = ObjectRef(pausePanel);

        input = std::make_unique<InputSystem>(h.engine());
        desktop = &input->add(std::make_unique<DesktopInput>());
        desktop->setSurface({1280, 720}, {1280, 720});
        h.step();
    }
    void TearDown() override {
        input.reset();
        resetUiState();
    }

    // Sets both panels outright, so at most one is up whatever came before. It bypasses Pause and
    // Resume and leaves their counts alone.
    void show(Screen s) {
        pausePanel->setActive(s == Screen::Paused);
        endPanel->setActive(s == Screen::EndPanel);
    }
    // Both events arrive before the next frame, so a press has to count even though the key is
    // already up when the frame runs.
    void keyTap(SDL_Keycode k) {
        desktop->handle(keyEvent(k, true));
        desktop->handle(keyEvent(k, false));
    }
};

struct FireCase {
    const char* how;
    std::function<void(DesktopInput&)> act;
};

TEST_F(Ownership, FireReachesTheFireButtonOnlyWhenNoPanelCoversIt) {
    // The fire button's middle: 100 px in from the right, 100 px up, in window points.
    const FireCase cases[] = {
        {"Space", [this](DesktopInput&) { keyTap(SDLK_SPACE); }},
        {"Left Ctrl", [this](DesktopInput&) { keyTap(SDLK_LCTRL); }},
        {"pad A", [](DesktopInput& d) { d.handle(padButtonEvent(SDL_CONTROLLER_BUTTON_A)); }},
        {"pad trigger",
         [](DesktopInput& d) {
             // Pulled to the top of the 16-bit range and let go within one frame, so the trigger
             // is at rest again for the next round.
             d.handle(padAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
             d.handle(padAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
         }},
        {"tap",
         [](DesktopInput& d) {
             d.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 1180, 620));
             d.handle(mouseEvent(SDL_MOUSEBUTTONUP, 1180, 620));
         }},
    };
    for (Screen screen : {Screen::Clear, Screen::Paused, Screen::EndPanel})
        for (const FireCase& c : cases) {
            show(screen);
            // All fifteen rounds share one fixture, so the counts start from zero each time.
            battle->shots = battle->pauses = battle->resumes = battle->others = 0;
            c.act(*desktop);
            // The second frame would show a press that comes late or is repeated.
            h.step(2);
            const int expected = screen == Screen::Clear ? 1 : 0;
            EXPECT_EQ(battle->shots, expected) << c.how << " on screen " << int(screen);
            EXPECT_EQ(battle->pauses + battle->resumes + battle->others, 0)
                << c.how << " pressed a panel's button";
        }
}

TEST_F(Ownership, EscAndStartToggleThePauseAndDoNothingOnAnEndPanel) {
    keyTap(SDLK_ESCAPE);
    h.step();
    EXPECT_TRUE(pausePanel->activeSelf());
    keyTap(SDLK_ESCAPE);
    h.step();
    EXPECT_FALSE(pausePanel->activeSelf()) << "Esc on the pause panel resumes";
    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_START));
    h.step();
    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_START));
    h.step();
    // The pause panel is down at this point, so B acts as a pause press here.
    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_B));
    h.step();
    // Esc, Start and B each paused once; the second Esc and the second Start resumed. The panel is
    // therefore up at the end.
    EXPECT_EQ(battle->pauses, 3);
    EXPECT_EQ(battle->resumes, 2);
    ASSERT_TRUE(pausePanel->activeSelf());

    // Two presses in one frame: the second finds the pause button covered when it runs.
    show(Screen::Clear);
    battle->pauses = battle->resumes = 0;
    // Both presses are handed over before the step. The first raises the pause panel while the
    // frame runs, and the second must neither pause again nor resume.
    keyTap(SDLK_ESCAPE);
    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_START));
    h.step();
    EXPECT_EQ(battle->pauses, 1);
    EXPECT_EQ(battle->resumes, 0);

    show(Screen::EndPanel);
    battle->pauses = battle->resumes = 0;
    for (int i = 0; i < 3; ++i) keyTap(SDLK_ESCAPE);
    h.step();
    EXPECT_EQ(battle->pauses, 0) << "the covered pause button is out of reach";
}

TEST_F(Ownership, LosingTheFocusPressesPauseOnceWhenATapCouldAndHoldsTheSound) {
    std::vector<bool> focus;
    desktop->onFocusChange = [&](bool on) { focus.push_back(on); };
    desktop->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // A second report of the same loss: it must add neither a pause press nor another entry in the
    // focus list.
    desktop->focusLost();  // the page hidden as well: one loss
    h.step(2);
    EXPECT_EQ(battle->pauses, 1);
    desktop->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    h.step();
    EXPECT_TRUE(pausePanel->activeSelf()) << "coming back does not resume by itself";
    // One false for the two loss reports, then one true for the return.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));

    for (Screen screen : {Screen::Paused, Screen::EndPanel}) {
        show(screen);
        battle->pauses = 0;
        desktop->focusLost();
        // The focus is back before the frame runs, and still no pause press may come, as a panel
        // covers the button.
        desktop->focusGained();
        h.step();
        EXPECT_EQ(battle->pauses, 0) << "screen " << int(screen);
    }
}

TEST_F(Ownership, UnderACoveringPanelKeysSticksAndDragsSteerNothing) {
    show(Screen::Paused);
    // Neither key is released in this test, so both are still down when the panel goes away.
    desktop->handle(keyEvent(SDLK_w, true));
    desktop->handle(keyEvent(SDLK_RIGHT, true));
    DriveInput drive;
    desktop->onDrive = [&](const DriveInput& d) { drive = d; };
    // A finger on the joystick's spot and a drag on the panel's bare dimmer.
    desktop->handle(fingerEvent(SDL_FINGERDOWN, 1, 150, 720 - 150));
    // 160 px above the middle of the screen, clear of the panel's buttons, which reach only 40 px
    // above it.
    desktop->handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 640, 200));
    desktop->handle(mouseEvent(SDL_MOUSEMOTION, 700, 220));
    h.step();
    EXPECT_TRUE(stick->inputVector() == Vec2());
    EXPECT_FALSE(stick->isHeld()) << "the panel takes the finger";
    EXPECT_EQ(lookDrag().pixels(), Vec2());
    EXPECT_EQ(touchAxes().axisRaw("Horizontal"), 0.0f);
    // The drive value must equal a default one, with no throttle or steering, although W is held.
    EXPECT_EQ(drive, DriveInput{});

    show(Screen::Clear);
    h.step();
    EXPECT_GT(stick->inputVector().y, 0.5f) << "the held key walks once the panel is gone";
    // The right arrow gives a steady turn of 1 as soon as nothing covers the controls, without
    // being pressed again.
    EXPECT_EQ(touchAxes().axisRaw("Horizontal"), 1.0f);
}

}  // namespace
}  // namespace iron
