// The menu scene the menus' tests run against, built in code.
#include "menus_fixture.h"

#include <algorithm>

#include "ads/ads.h"
#include "battle/battle.h"
#include "battle/game_manager.h"
#include "menus/menus.h"
#include "platform/core/random.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"

namespace iron::test {

namespace {

// A mono clip at 44100 Hz with a constant value of 0.1, so `samples` sets its length: 44100 is one
// second and 100 about 2 ms. The name is what the tests later look up in the record of played
// sounds.
Media<AudioClip> clip(const std::string& name, int samples) {
    return Media<AudioClip>(
        AudioClip::fromFloats(name, 44100, 1, std::vector<float>(size_t(samples), 0.1f)));
}

// Hands back the same object, so that creating and hiding it fits in one expression.
SceneObject& off(SceneObject& o) {
    o.setActive(false);
    return o;
}

// Creates an object under `parent` with a single T on it. The scene keeps the object; callers hold
// only a reference to the component.
template <class T>
T& widget(Scene& s, const std::string& name, SceneObject& parent) {
    return s.createObject(name, &parent).add<T>();
}

// The component and method are given as text, so they must match the registered names exactly. The
// argument is left unset for the caller to fill in when the method takes one.
Binding call(SceneObject& target, const std::string& component, const std::string& method) {
    Binding b;
    b.target = ObjectRef(&target);
    b.component = component;
    b.method = method;
    return b;
}

void buildLevelScreen(Scene& s, Menu& m, SceneObject& panel, const MenuOptions& o) {
    auto& ls = panel.add<LevelSelectionController>();
    m.levels = &ls;
    for (int i = 0; i < o.levels; ++i) {
        auto& button = widget<Button>(s, "Level" + std::to_string(i + 1), panel);
        Binding press = call(panel, "LevelSelectionController", "SelectLevel");
        // Levels count from 1 and the vectors from 0: the button at index 2 passes 3.
        press.arg = int32_t(i + 1);
        button.onPress.push_back(press);
        ls.Levels.emplace_back(&button);
        m.levelButtons.push_back(&button);
        // The lock stays switched on, so a level reads as locked until the controller hides its
        // image. Buttons and locks are added in the same pass, which keeps index i in both vectors
        // on level i + 1.
        SceneObject& lock = s.createObject("Lock" + std::to_string(i + 1), &panel);
        ls.LevelsLock.emplace_back(&lock);
        m.locks.push_back(&lock);
    }
    m.levelCash = &widget<Text>(s, "TotalCash", panel);
    m.levelCoins = &widget<Text>(s, "TotalCoins", panel);
    ls.TotalCash = m.levelCash;
    ls.TotalCoins = m.levelCoins;
    m.pages = &s.createObject("Pages", &panel).add<AnimationController>();
    ls.LSAnimator = m.pages;
    m.leftArrow = &widget<Button>(s, "LeftBtn", panel);
    m.rightArrow = &widget<Button>(s, "RightBtn", panel);
    // The screen starts on its first page, where there is nothing to the left.
    m.leftArrow->interactable = false;
    ls.LeftBtn = m.leftArrow;
    ls.RightBtn = m.rightArrow;
}

void buildGarage(Scene& s, Menu& m, SceneObject& panel, const MenuOptions& o) {
    panel.add<AudioSource>();
    auto& g = panel.add<VehicleSelectionController>();
    m.garage = &g;
    for (int i = 0; i < o.vehicles; ++i) {
        SceneObject& tank = s.createObject("Tank" + std::to_string(i), &panel);
        SceneObject& name = s.createObject("Name" + std::to_string(i), &panel);
        g.Tanks.emplace_back(&tank);
        g.TanksName.emplace_back(&name);
        m.tanks.push_back(&tank);
        m.names.push_back(&name);
        // Each stat has its own range of ten, so a value landing on the wrong slider is noticed:
        // vehicle 2 gets 12, 22, 32 and 42.
        g.Fuel.push_back(10 + i);
        g.Speed.push_back(20 + i);
        g.Tires.push_back(30 + i);
        g.Brakes.push_back(40 + i);
        // A price list may be shorter than the garage: with cash {500}, vehicle 0 costs 500 and
        // vehicle 1 falls back to 100.
        g.CashToBuy.push_back(size_t(i) < o.cash.size() ? o.cash[size_t(i)] : defaultCash(i));
        g.CoinsToBuy.push_back(size_t(i) < o.coins.size() ? o.coins[size_t(i)] : defaultCoins(i));
    }
    m.lockedImage = &s.createObject("LockedImage", &panel);
    m.buyBtn = &s.createObject("BuyBtn", &panel);
    m.selectBtn = &s.createObject("SelectBtn", &panel);
    // The two dialogs start hidden, so a test that finds one shown knows that the controller
    // opened it.
    m.areSure = &off(s.createObject("AreSurePanel", &panel));
    m.notEnough = &off(s.createObject("NotEnoughCashPanel", &panel));
    m.newTag = &s.createObject("NewTag", &panel);
    g.LockedImage = m.lockedImage;
    g.BuyBtn = m.buyBtn;
    g.SelectBtn = m.selectBtn;
    g.AreSurePanel = m.areSure;
    g.NotEnoughCashPanel = m.notEnough;
    g.NewTag = m.newTag;
    // Pointers to the fields of Menu let one loop create the four sliders and fill in the fields.
    // The names below must stay in the same order.
    Slider** sliders[] = {&m.weight, &m.speed, &m.range, &m.armor};
    const char* sliderNames[] = {"WeightSlider", "SpeedSlider", "ShootRangeSlider", "ArmorSlider"};
    for (int i = 0; i < 4; ++i) {
        *sliders[i] = &widget<Slider>(s, sliderNames[i], panel);
        (*sliders[i])->setMaxValue(100);
    }
    g.WeightSlider = m.weight;
    g.SpeedSlider = m.speed;
    g.ShootRangeSlider = m.range;
    g.ArmorSlider = m.armor;
    m.truckCash = &widget<Text>(s, "TruckCashText", panel);
    m.truckCoins = &widget<Text>(s, "TruckCoinsText", panel);
    m.garageCash = &widget<Text>(s, "TotalCash", panel);
    m.garageCoins = &widget<Text>(s, "TotalCoins", panel);
    g.TruckCashText = m.truckCash;
    g.TruckCoinsText = m.truckCoins;
    g.TotalCash = m.garageCash;
    g.TotalCoins = m.garageCoins;
    // Named differently from the menu's "click", so the garage's arrow sound does not add to
    // clicks().
    g.ClickOtherClip = clip("arrow", 100);
}

}  // namespace

// Vehicle 0 costs nothing and vehicle 3 costs 300.
int32_t defaultCash(int vehicle) {
    return vehicle * 100;
}
int32_t defaultCoins(int vehicle) {
    return vehicle * 10;
}

// The returned Menu owns no scene objects: its pointers lead into `s` and hold only while the
// scene and the objects exist. A test that removes an object must not use the pointers to it
// afterwards.
Menu buildMenu(Scene& s, const MenuOptions& o) {
    Menu m;
    m.menuMusic = clip("menu_music", 44100);
    m.selectionMusic = clip("selection_music", 44100);

    SceneObject& menuObject = s.createObject("Menu");
    // The order of these two calls matters, because the controller takes its first source for
    // music and its second for clicks.
    m.music = &menuObject.add<AudioSource>();
    m.clicks = &menuObject.add<AudioSource>();
    m.music->clip = m.menuMusic;
    m.music->loop = true;
    auto& menu = menuObject.add<MainMenuController>();
    m.menu = &menu;
    menu.clickSound = clip("click", 100);
    menu.MMClip = m.menuMusic;
    menu.SelectionClip = m.selectionMusic;

    SceneObject& canvas = s.createObject("Canvas");
    m.mainPanel = &off(s.createObject("MainMenuPanel", &canvas));
    m.cashText = &widget<Text>(s, "CashText", *m.mainPanel);
    m.coinText = &widget<Text>(s, "CoinText", *m.mainPanel);
    m.modeSelection = &off(s.createObject("ModeSelection", &canvas));
    m.levelPanel = &off(s.createObject("LevelSelectionPanel", &canvas));
    m.garagePanel = &off(s.createObject("VehicleSelectionPanel", &canvas));
    m.exitPanel = &off(s.createObject("ExitPanel", &canvas));
    m.settingPanel = &off(s.createObject("SettingPanel", &canvas));
    m.splash = &s.createObject("Splash", &canvas);  // on, as the shipped scene starts it
    m.soundToggle = &widget<Toggle>(s, "SoundToggle", *m.settingPanel);
    m.musicToggle = &widget<Toggle>(s, "MusicToggle", *m.settingPanel);
    // Both toggles call back into the menu object, so pressing one in a test takes the same path
    // as a player's press.
    m.soundToggle->onValueChanged.push_back(call(menuObject, "MainMenuController", "SoundToggler"));
    m.musicToggle->onValueChanged.push_back(call(menuObject, "MainMenuController", "MusicToggler"));

    menu.MainMenuPanel = m.mainPanel;
    menu.ModeSelection = m.modeSelection;
    menu.LevelSelectionPanel = m.levelPanel;
    menu.VehicleSelectionPanel = m.garagePanel;
    menu.ExitPanel = m.exitPanel;
    menu.SettingPanel = m.settingPanel;
    menu.Splash = m.splash;
    menu.CashText = m.cashText;
    menu.CoinText = m.coinText;
    menu.SoundToggle = m.soundToggle;
    menu.MusicToggle = m.musicToggle;

    // These need the panels created above, and they add the two controllers to panels that are
    // already switched off.
    buildLevelScreen(s, m, *m.levelPanel, o);
    buildGarage(s, m, *m.garagePanel, o);

    SceneObject& loadingObject = s.createObject("Loading");
    m.loading = &loadingObject.add<LoadingController>();
    // The progress slider is a child of this image, so it stays hidden until the loading screen is
    // shown.
    SceneObject& loadingImage = off(s.createObject("LoadingImage", &loadingObject));
    m.loading->LoadingImage = &loadingImage;
    m.loading->StartToContinueBtn = &s.createObject("StartToContinueBtn", &loadingObject);
    auto& bar = widget<Slider>(s, "ProgressSlider", loadingImage);
    bar.setMaxValue(100);
    m.loading->ProgressSlider = &bar;

    m.ads = &s.createObject("Ads").add<AdsManager>();
    m.ads->privacyPolicyLink = "https://example.com/ironshift/privacy";
    m.ads->moreAppsLink = "https://play.example.com/store/apps/dev?id=42";
    return m;
}

// This state is shared by the whole process and outlives a test, so anything left over from one
// would change the outcome of the next.
void resetForMenuTest() {
    registerMenusComponents();
    resetMenusState();
    resetBattleState();
    resetAdsState();
    resetAdNetworks();
    PrefsStore::resetShared();
    Random::shared().seed(1);
}

MenuHarness::MenuHarness(const MenuOptions& options) {
    resetForMenuTest();
    // Must follow the reset, which would otherwise drop the doubles again. For the same reason the
    // stored keys and FromGamePlay below are set only after it.
    installAdNetworks(asAdNetworks(ads));
    // Sounds left in the shared mixer by an earlier harness would otherwise be played into this
    // one's record.
    Mixer::shared().reset();
    out.start(Mixer::shared(), nullptr);
    for (const auto& [key, value] : options.stored) PrefsStore::shared().write(key, value);
    GameManager::FromGamePlay = options.fromGamePlay;
    h.engine().scenes().registerBuilder("GamePlay", [](Scene& s) { s.createObject("Battle"); });
    auto scene = std::make_unique<Scene>("MainMenuNew");
    m = buildMenu(*scene, options);
    // Last, because the keys and the flag must be in place when the menu goes live. Moving the
    // unique_ptr leaves the scene where it is in memory, so the pointers in `m` stay good.
    h.engine().setScene(std::move(scene));
}

// Playback stops and loads still under way are joined before the shared state they may use is
// reset. This body runs before the members are destroyed, so the ad networks are uninstalled while
// the doubles in `ads` still exist.
MenuHarness::~MenuHarness() {
    out.stop();
    h.engine().scenes().joinAll();
    resetAdsState();
    resetAdNetworks();
    resetMenusState();
    resetBattleState();
}

// The first step starts the menu and its wait, and the last one makes up for a wait that ends a
// fraction of a frame late.
void MenuHarness::passSplash() {
    h.step();
    h.stepSeconds(MainMenuController::kSplashSeconds);
    h.step();
}

// `environment` must be one of the names the menu knows, such as "snow". With another one the
// environments stay shown and the garage never opens.
void MenuHarness::toGarage(const std::string& environment) {
    passSplash();
    m.menu->BtnAction("play");
    m.menu->BtnAction(environment);
    h.step();
}

int MenuHarness::bannerHides() const {
    return int(std::count(ads.journal->begin(), ads.journal->end(), "banner.hide"));
}

// Counts how often the menus asked whether an interstitial was ready, whatever the answer was.
int MenuHarness::interstitials() const {
    return int(std::count(ads.journal->begin(), ads.journal->end(), "interstitial.isLoaded"));
}

}  // namespace iron::test
