// The menu screens' calls out to the main menu and the ad manager.
#include "menus/menu_calls.h"

#include "ads/ads_manager.h"
#include "menus/main_menu_controller.h"
#include "platform/engine/scene_object.h"

namespace iron {

void playMenuClick() {
    if (MainMenuController* menu = MainMenuController::instance.get()) menu->PlayClickSound();
}

void hideBannerAd() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->HideAdMobBanner();
}

void showInterstitialAd() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAdMobInterstitial();
}

void setShown(const ObjectRef& panel, bool on) {
    if (SceneObject* o = panel.get()) o->setActive(on);
}

}  // namespace iron
