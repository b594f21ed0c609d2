// The shipped menu scene as the game loads it: back from a battle the level screen shows alone,
// and each house-ad showing shows its own picture and opens that picture's link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/show_ads.h"
#include "app/game_setup.h"
#include "battle/battle.h"
#include "battle/game_manager.h"
#include "menus/main_menu_controller.h"
#include "menus/menus.h"
#include "platform/adnet/adnet.h"
#include "platform/data/data.h"
#include "platform/engine/platform.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "shipped_game.h"
#include "testkit/harness.h"

namespace iron {
namespace {

class ShippedMenu : public test::ShippedGame {
  protected:
    ShippedMenu() {
        auto platform = std::make_unique<HeadlessPlatform>();
        browser = platform.get();
        h.engine().setPlatform(std::move(platform));
        installShippedScenes();
    }

    /// Loads "MainMenuNew" as a battle's "next" (or a fresh start) leaves it, and runs its
    /// first frame.
    void open(bool fromGamePlay) {
        GameManager::FromGamePlay = fromGamePlay;
        ASSERT_TRUE(h.engine().loadNow("MainMenuNew"));
        h.step();
    }

    /// The canvas's panels that are shown and draw something, in scene order.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> names;
        for (const auto& child : h.scene().findPath("/Canvas")->children())
            if (UiSystem::isShown(*child) && child->get<Image>()) names.push_back(child->name());
        return names;
    }

    UiSystem& ui() { return h.scene().service<UiSystem>(); }

    /// The picture drawn on top at the middle of the screen.
    std::string pictureOnTop() {
        const Vec2 middle = uiScreenSize() * 0.5f;
        std::string top;
        for (SceneObject* o : ui().drawOrder()) {
            const Image* image = o->get<Image>();
            const auto rect = screenRectOf(*o);
            if (image && image->isActive() && rect && rect->contains(middle))
                top = image->picture ? image->picture.file() : "";
        }
        return top;
    }

    HeadlessPlatform* browser = nullptr;
};

TEST_F(ShippedMenu, BackFromABattlesNextTheLevelScreenAndThenTheGarageShowAlone) {
    open(true);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"LevelSelectionPanel"});
    h.step(120);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"LevelSelectionPanel"});
    MainMenuController::instance->BtnAction("back");
    h.step();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"VehicleSelectionPanel"});
}

TEST_F(ShippedMenu, AFreshStartShowsTheSplashThenTheMainPanel) {
    open(false);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"Splash"});
    h.stepSeconds(MainMenuController::kSplashSeconds);
    h.step();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"MainMenuPanel"});
}

TEST_F(ShippedMenu, EachHouseAdShowingShowsItsOwnPictureAndOpensItsLink) {
    open(false);
    h.stepSeconds(MainMenuController::kSplashSeconds);
    h.step();
    ShowAds& houseAds = *ShowAds::instance;
    auto* offers = h.scene().findPath("/Canvas/MainMenuPanel/offers")->get<Button>();
    ASSERT_NE(offers, nullptr);
    const Vec2 middle = uiScreenSize() * 0.5f;

    std::vector<std::string> shown;
    for (int showing = 0; showing < 3; ++showing) {
        ASSERT_TRUE(ui().pressButton(*offers));
        h.step();
        const std::string picture = pictureOnTop();
        ASSERT_LT(size_t(ShowAds::AdsNumber), houseAds.AdsSprite.size());
        EXPECT_EQ(picture, houseAds.AdsSprite[size_t(ShowAds::AdsNumber)].file())
            << "the picture on show is the one this showing chose";
        shown.push_back(picture);

        // A tap on the picture opens the link of the picture on show, and closes the ad.
        const size_t opened = browser->openedUrls().size();
        ASSERT_NE(ui().press(middle), nullptr);
        h.step();
        ASSERT_EQ(browser->openedUrls().size(), opened + 1);
        EXPECT_EQ(browser->openedUrls().back(), houseAds.Adsurl[size_t(ShowAds::AdsNumber)]);
        EXPECT_NE(pictureOnTop(), picture) << "the ad is closed";
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{houseAds.AdsSprite[1].file(), houseAds.AdsSprite[0].file(),
                                        houseAds.AdsSprite[1].file()}))
        << "the pictures alternate, the second first";
    EXPECT_NE(houseAds.AdsSprite[0].file(), houseAds.AdsSprite[1].file());
}

TEST_F(ShippedMenu, TheLoadingScreensContinueIsTheOnlyButtonKeysCanReach) {
    open(false);
    h.stepSeconds(MainMenuController::kSplashSeconds);
    h.step();
    // As the loading controller leaves it once the battle is nearly loaded.
    h.scene().findPath("/Canvas/LoadingImage")->setActive(true);
    SceneObject* next = h.scene().findPath("/Canvas/LoadingImage/StartToContinueBtn");
    next->setActive(true);
    const std::vector<Component*> reachable = ui().focusable();
    ASSERT_EQ(reachable.size(), 1u) << "the menu under the loading screen is out of reach";
    EXPECT_EQ(&reachable.front()->object(), next);
    EXPECT_TRUE(ui().pressFocused(false)) << "Space and Enter press it without a focus first";
    EXPECT_EQ(ui().pendingCount(), 1u);
}

}  // namespace
}  // namespace iron
