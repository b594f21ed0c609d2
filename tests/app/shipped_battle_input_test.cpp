// The shipped battle driven by the keyboard and pad as a player would: Esc pauses and resumes,
// nothing fires while paused, losing the focus pauses once, and an end panel keeps Esc from
// the pause button under it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/ads.h"
#include "app/game_setup.h"
#include "battle/battle.h"
#include "battle/game_manager.h"
#include "menus/menus.h"
#include "platform/adnet/adnet.h"
#include "platform/data/data.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/window/desktop_input.h"
#include "platform/window/sdl_events.h"
#include "shipped_game.h"
#include "testkit/harness.h"

namespace iron {
namespace {

/// Counts the presses of the button it is bound to.
struct PressCount : Component {
    int presses = 0;
    void Hit() { ++presses; }
};

using test::keyEvent;
using test::padButtonEvent;
using test::windowEvent;

class ShippedBattleInput : public test::ShippedGame {
  protected:
    ShippedBattleInput() {
        registry().add<PressCount>(
            "PressCount", [](TypeBuilder<PressCount>& t) { t.method("Hit", &PressCount::Hit); });
        installShippedScenes();
        setUiScreenSize({1280, 720});
        input = std::make_unique<InputSystem>(h.engine());
        desktop = &input->add(std::make_unique<DesktopInput>());
        desktop->setSurface({1280, 720}, {1280, 720});
    }
    ~ShippedBattleInput() override { input.reset(); }

    /// Loads the battle and waits for its opening mission text to stop the game.
    void openBattle() {
        ASSERT_TRUE(h.engine().loadNow("GamePlay"));
        for (int i = 0; i < 400 && h.time().timeScale() != 0; ++i) h.step();
        ASSERT_EQ(h.time().timeScale(), 0.0f) << "the mission text waits for OK";
        fire = h.scene().findPath("/HUD/TankControls/TankFireButton")->get<Button>();
        ASSERT_NE(fire, nullptr);
        auto& counter = h.make("FireCounter");
        fireCount = &counter.add<PressCount>();
        fire->onPress.push_back(Binding{ObjectRef(&counter), "PressCount", "Hit", {}});
    }

    void tap(SDL_Keycode code) {
        desktop->handle(keyEvent(code, true));
        desktop->handle(keyEvent(code, false));
        h.step();
    }

    int interstitials() const {
        // Every interstitial shown is followed by the request of the next one.
        return int(
            std::count(ads.journal->begin(), ads.journal->end(), "adUnits.createInterstitial"));
    }

    bool paused() { return h.scene().findPath("/Panels/GamePausePanel")->isActive(); }

    std::unique_ptr<InputSystem> input;
    DesktopInput* desktop = nullptr;
    Button* fire = nullptr;
    PressCount* fireCount = nullptr;
};

TEST_F(ShippedBattleInput, EscTogglesThePauseAndNothingUnderThePanelFires) {
    openBattle();
    tap(SDLK_RETURN);  // the mission text's lone OK
    ASSERT_EQ(h.time().timeScale(), 1.0f);

    tap(SDLK_SPACE);
    ASSERT_EQ(fireCount->presses, 1) << "in play Space fires";

    ads.journal->clear();
    tap(SDLK_ESCAPE);
    ASSERT_TRUE(paused());
    EXPECT_EQ(h.time().timeScale(), 0.0f);
    EXPECT_EQ(interstitials(), 1) << "the pause button's own ad";

    // Under the pause panel: Space, the pad's A and fire, and a tap on the fire button's spot.
    tap(SDLK_SPACE);
    tap(SDLK_LCTRL);
    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_A));
    h.step();
    const Vec2 fireSpot = screenRectOf(fire->object())->center();
    h.scene().service<UiSystem>().press(fireSpot);
    h.step();
    EXPECT_EQ(fireCount->presses, 1) << "no shot leaves while paused";
    EXPECT_TRUE(paused()) << "Space and A pressed none of the panel's buttons";

    tap(SDLK_ESCAPE);
    EXPECT_FALSE(paused()) << "Esc on the pause panel resumes";
    EXPECT_EQ(h.time().timeScale(), 1.0f);
    EXPECT_EQ(interstitials(), 1);

    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_START));
    h.step();
    EXPECT_TRUE(paused()) << "the pad's Start pauses as Esc does";
    desktop->handle(padButtonEvent(SDL_CONTROLLER_BUTTON_START));
    h.step();
    EXPECT_FALSE(paused());
}

TEST_F(ShippedBattleInput, LosingTheFocusPausesOnceAndAnEndPanelKeepsEscFromThePause) {
    openBattle();
    tap(SDLK_RETURN);
    int soundChanges = 0;
    bool soundOn = true;
    desktop->onFocusChange = [&](bool focused) {
        ++soundChanges;
        soundOn = focused;
    };

    ads.journal->clear();
    desktop->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    desktop->focusLost();  // the browser's hidden page, heard in the same frame
    h.step();
    EXPECT_TRUE(paused()) << "the battle's own pause";
    EXPECT_EQ(interstitials(), 1) << "paused once, one ad";
    EXPECT_FALSE(soundOn);
    desktop->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    h.step();
    EXPECT_TRUE(soundOn);
    EXPECT_EQ(soundChanges, 2);
    EXPECT_TRUE(paused()) << "coming back leaves the game paused for the player";

    desktop->focusLost();
    h.step();
    EXPECT_EQ(interstitials(), 1) << "already paused: the covered pause button is not pressed";

    tap(SDLK_ESCAPE);
    ASSERT_FALSE(paused());
    GameManager::instance->GameComplete();
    h.step();
    ads.journal->clear();
    for (int i = 0; i < 3; ++i) tap(SDLK_ESCAPE);
    desktop->focusLost();
    h.step();
    EXPECT_EQ(interstitials(), 0) << "Esc and focus loss on the win panel show no ads";
    EXPECT_FALSE(paused()) << "no pause panel over the win panel";
    EXPECT_TRUE(h.scene().findPath("/Panels/GameCompletePanel")->isActive());
}

}  // namespace
}  // namespace iron
