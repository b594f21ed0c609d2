// A small "MainMenuNew" scene built in code: main menu, level screen, garage, loading screen, ad
// manager.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_manager.h"
#include "battle/loading_controller.h"
#include "menus/level_selection_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/vehicle_selection_controller.h"
#include "platform/adnet/adnet.h"
#include "platform/anim/animation_controller.h"
#include "platform/audio/audio.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "testkit/harness.h"

namespace iron::test {

struct MenuOptions {
    int levels = 10;
    int vehicles = 8;
    /// Prices per vehicle; when empty, vehicle i costs i × 100 cash and i × 10 coins.
    std::vector<int32_t> cash = {};
    std::vector<int32_t> coins = {};
    /// Stored keys written before the scene goes live, as earlier runs and battles left them.
    std::vector<std::pair<std::string, int32_t>> stored = {};
    /// The battle's "next" led here.
    bool fromGamePlay = false;
};

/// The objects and components of a built menu scene, by role.
struct Menu {
    MainMenuController* menu = nullptr;
    AudioSource* music = nullptr;
    AudioSource* clicks = nullptr;
    SceneObject* mainPanel = nullptr;
    SceneObject* modeSelection = nullptr;
    SceneObject* levelPanel = nullptr;
    SceneObject* garagePanel = nullptr;
    SceneObject* exitPanel = nullptr;
    SceneObject* settingPanel = nullptr;
    SceneObject* splash = nullptr;
    Text* cashText = nullptr;
    Text* coinText = nullptr;
    Toggle* soundToggle = nullptr;
    Toggle* musicToggle = nullptr;

    LevelSelectionController* levels = nullptr;
    std::vector<Button*> levelButtons;
    std::vector<SceneObject*> locks;
    Text* levelCash = nullptr;
    Text* levelCoins = nullptr;
    AnimationController* pages = nullptr;
    Button* leftArrow = nullptr;
    Button* rightArrow = nullptr;

    VehicleSelectionController* garage = nullptr;
    std::vector<SceneObject*> tanks, names;
    SceneObject* lockedImage = nullptr;
    SceneObject* buyBtn = nullptr;
    SceneObject* selectBtn = nullptr;
    SceneObject* areSure = nullptr;
    SceneObject* notEnough = nullptr;
    SceneObject* newTag = nullptr;
    Slider* weight = nullptr;
    Slider* speed = nullptr;
    Slider* range = nullptr;
    Slider* armor = nullptr;
    Text* truckCash = nullptr;
    Text* truckCoins = nullptr;
    Text* garageCash = nullptr;
    Text* garageCoins = nullptr;

    LoadingController* loading = nullptr;
    AdsManager* ads = nullptr;

    Media<AudioClip> menuMusic, selectionMusic;
};

/// Builds the menu scene into `scene` (not yet live) and returns its parts. Every panel but
/// the splash starts switched off, as the designer leaves them; the music source holds the
/// menu music.
Menu buildMenu(Scene& scene, const MenuOptions& options = {});

/// Registers the menus' components once and starts every test from launch state: a fresh
/// in-memory store, launch values of the menus', battle's and ads' shared state, seed 1.
void resetForMenuTest();

/// A harness whose running scene is a freshly built menu (gone live, no frame run yet), with
/// a sound output that records what played and ad networks that are scripted doubles.
struct MenuHarness {
    explicit MenuHarness(const MenuOptions& options = {});
    ~MenuHarness();
    ScriptedAdNetworks ads;
    Harness h;
    Menu m;
    NullAudioOutput out;

    /// Steps past the splash: the main panel is shown.
    void passSplash();
    /// From the main panel through "play" and an environment to the garage.
    void toGarage(const std::string& environment = "desert");
    /// Plays the sound queued so far into the record.
    void listen() { out.pull(735); }
    /// Clicks heard since the last `clearSound`.
    size_t clicks() const { return out.playedClip("click").size(); }
    /// Forgets what played so far (hearing what was queued first).
    void clearSound() {
        listen();
        out.clearRecord();
    }
    /// Banners hidden and interstitials asked for since the last `clearAds`.
    int bannerHides() const;
    int interstitials() const;
    void clearAds() { ads.journal->clear(); }
};

/// Plain test prices of the vehicles (see MenuOptions).
int32_t defaultCash(int vehicle);
int32_t defaultCoins(int vehicle);

}  // namespace iron::test
