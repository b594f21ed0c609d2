// The shipped scenes' screens at 4:3, 16:9, 21:9 and on a phone held sideways: no control or
// text is cut off, no two controls lie over one another, no panel covers another's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads.h"
#include "app/game_setup.h"
#include "battle/battle.h"
#include "battle/game_manager.h"
#include "menus/menus.h"
#include "platform/adnet/adnet.h"
#include "platform/data/data.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/display_mode.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui.h"
#include "shipped_game.h"
#include "testkit/harness.h"

namespace iron {
namespace {

struct ScreenCase {
    const char* name;
    Vec2 pixels;
    UiInsets safeArea;
};

// A phone of 844 x 390 points at three pixels a point, with its notch and home bar.
const ScreenCase kScreens[] = {
    {"4:3", {800, 600}, {}},
    {"16:9", {1280, 720}, {}},
    {"21:9", {1680, 720}, {}},
    {"wide and low", {1280, 540}, {}},
    {"phone", {2532, 1170}, {141, 0, 141, 63}},
};

class ShippedLayout : public test::ShippedGame {
  protected:
    ShippedLayout() {
        installShippedScenes();
        // As in a desktop window: the settings show their fullscreen and window rows too.
        setDisplayModeHook([](const DisplayMode&) {});
    }
    ~ShippedLayout() override { setDisplayModeHook(nullptr); }
    /// Shows exactly `shown` among the children of `root` (paths below it).
    void showOnly(const std::string& root, const std::vector<std::string>& shown) {
        for (const auto& child : h.scene().findPath(root)->children()) {
            bool on = false;
            for (const auto& s : shown) on = on || s == child->name();
            child->setActive(on);
        }
    }

    /// Every problem of the screen as it stands, on each screen size.
    std::vector<std::string> problemsOnEveryScreen(const std::string& what) {
        std::vector<std::string> all;
        for (const ScreenCase& s : kScreens) {
            setUiSafeArea(s.safeArea);
            for (const std::string& p : layoutProblems(h.scene(), s.pixels))
                all.push_back(what + " at " + s.name + ": " + p);
        }
        setUiSafeArea({});
        return all;
    }
};

using Problems = std::vector<std::string>;

TEST_F(ShippedLayout, EveryMenuScreenHoldsOnEveryScreen) {
    ASSERT_TRUE(h.engine().loadNow("MainMenuNew"));
    h.step();
    // Each screen as the menu shows it, alone, and the garage's two questions over the garage.
    const std::vector<std::vector<std::string>> screens = {
        {"MainMenuPanel"}, {"ModeSelection"}, {"VehicleSelectionPanel"}, {"LevelSelectionPanel"},
        {"SettingPanel"},  {"ExitPanel"},     {"LoadingImage"},
    };
    for (const auto& screen : screens) {
        showOnly("/Canvas", screen);
        h.step();
        EXPECT_EQ(problemsOnEveryScreen(screen[0]), Problems{});
    }
    showOnly("/Canvas", {"SettingPanel"});
    EXPECT_TRUE(UiSystem::isShown(
        *h.scene().findPath("/Canvas/SettingPanel/SettingsControls/General/WindowSizeRow")))
        << "the window's rows were looked at too";
    showOnly("/Canvas", {"VehicleSelectionPanel"});
    for (const char* question : {"AreSurePanel", "NotEnoughCashPanel"}) {
        h.scene()
            .findPath(std::string("/Canvas/VehicleSelectionPanel/") + question)
            ->setActive(true);
        EXPECT_EQ(problemsOnEveryScreen(question), Problems{});
        h.scene()
            .findPath(std::string("/Canvas/VehicleSelectionPanel/") + question)
            ->setActive(false);
    }
}

TEST_F(ShippedLayout, TheBattleScreenAndItsPanelsHoldOnEveryScreen) {
    ASSERT_TRUE(h.engine().loadNow("GamePlay"));
    h.step(3);
    // The opening mission text over the HUD, then each panel alone over it.
    EXPECT_EQ(problemsOnEveryScreen("the mission"), Problems{});
    for (const char* panel : {"GamePausePanel", "SettingsPanel", "GameCompletePanel",
                              "GameOverPanel", "TimeUpPanel", "RateNowPanel"}) {
        showOnly("/Panels", {panel});
        EXPECT_EQ(problemsOnEveryScreen(panel), Problems{});
    }
    // With nothing over it, the HUD of each form.
    showOnly("/Panels", {});
    EXPECT_EQ(problemsOnEveryScreen("the tank's HUD"), Problems{});
    h.scene().findPath("/HUD/TankControls")->setActive(false);
    h.scene().findPath("/HUD/RobotControls")->setActive(true);
    EXPECT_EQ(problemsOnEveryScreen("the robot's HUD"), Problems{});
}

TEST_F(ShippedLayout, TheCheckSeesTheGaragesArrowCutOffWhenTheMenuScalesByABlend) {
    // The way the menu scaled before its canvas kept the whole layout on screen.
    ASSERT_TRUE(h.engine().loadNow("MainMenuNew"));
    h.step();
    showOnly("/Canvas", {"VehicleSelectionPanel"});
    h.step();
    h.scene().findPath("/Canvas")->get<Canvas>()->fitInside = false;
    setUiSafeArea({});
    const Problems found = layoutProblems(h.scene(), {800, 600});
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found[0].find("/Canvas/VehicleSelectionPanel/previous: cut off"), std::string::npos)
        << found[0];
}

}  // namespace
}  // namespace iron
