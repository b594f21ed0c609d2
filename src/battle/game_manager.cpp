// GameManager: the battle's set-up, its frame tick, kills, pop-ups, coins and the save-zone call.
#include "battle/game_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "battle/objective_panel_controller.h"
#include "battle/player_health_controller.h"
#include "battle/stored_index.h"
#include "battle/timer_controller.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/minimap/minimap.h"
#include "platform/prefs/prefs.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/image.h"
#include "platform/visual/sky.h"

namespace iron {

namespace {

constexpr float kSaveZoneDelay = 2.5f;
constexpr float kPopUpSeconds = 2.0f;
// The coin pop-up's yellow.
constexpr Color kCoinYellow(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);

int mode() {
    return PrefsStore::shared().read("Mode", 1);
}

/// The entry at `index`, or null when the array is too short (only empty arrays get here:
/// the level index was checked against the arrays of the environment).
template <class T>
auto* entry(std::vector<T>& array, int index) {
    return index >= 0 && size_t(index) < array.size() ? array[size_t(index)].get() : nullptr;
}

void setActive(const ObjectRef& ref, bool on) {
    if (SceneObject* o = ref.get()) o->setActive(on);
}

// The ad manager is wherever the designer placed one; a battle without one shows no ads.
void showVidnetAd() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVidnetAd();
}

void showInterstitial() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAdMobInterstitial();
}

void openRatingPage() {
    if (AdsManager* ads = AdsManager::instance.get()) engine().platform().openUrl(ads->rateUsLink);
}

/// The scene's component of type T: the controller's own pick when it has one, otherwise the
/// first in the scene (during a scene's activation the managers come before the camera and
/// the dashboard have had theirs).
template <class T>
T* sceneComponent(Scene* scene, T* own) {
    if (own || !scene) return own;
    for (const auto& root : scene->roots())
        if (T* t = root->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace

size_t GameManager::levelCount() const {
    size_t n = std::min(GameTime.size(), TotalKillrsArray.size());
    auto cover = [&n](size_t size) { n = std::min(n, size); };
    switch (mode()) {
        case 1:
        case 3:
            cover(PlayerPositions.size());
            cover(DesertLevels.size());
            cover(EndPoint.size());
            break;
        case 2:
            cover(PlayerPositonsIndustrial.size());
            cover(IndustrialLevels.size());
            cover(EndPointIndustrial.size());
            break;
        default:
            break;
    }
    return n;
}

void GameManager::onActivate() {
    instance = Ref<GameManager>(this);
    gamePlayTime = 0;
    levelNo = levelIndexFor(levelCount());

    const int e = equippedIndexFor(Trucks.size());
    SceneObject* truck = entry(Trucks, e);
    if (!truck) throw MissingReference(*this, "Trucks[" + std::to_string(e) + "]");
    // The environment is read afresh for each test, in the order 1, 2, 3.
    SceneObject* pose = nullptr;
    if (mode() == 1)
        pose = entry(PlayerPositions, levelNo);
    else if (mode() == 2)
        pose = entry(PlayerPositonsIndustrial, levelNo);
    else if (mode() == 3)
        pose = entry(PlayerPositions, levelNo);
    if (pose) truck->setPose(pose->position(), pose->rotation());
    truck->setActive(true);
    if (ChaseCamera* camera = sceneComponent(scene(), ChaseCamera::instance()))
        camera->setTarget(truck);
    if (MobileDashboard* dashboard = sceneComponent(scene(), MobileDashboard::instance()))
        dashboard->attach(Trucks, e);
    minimap().setPlayer(truck);
    // The equipped vehicle is the only active one now: level content comes on the first frame.
    if (Scene* s = scene()) AllAudioSourcesTank = ObjectRef(s->find("All Audio Sources"));
}

void GameManager::onFirstFrame() {
    frameTime().setTimeScale(1);
    FromGamePlay = false;

    thisSources.clear();
    for (const auto& c : object().components())
        if (auto* a = dynamic_cast<AudioSource*>(c.get()); a && !a->isRemoved())
            thisSources.emplace_back(a);
    if (PrefsStore::shared().read("Music", 1) == 1)
        if (AudioSource* music = source(0)) music->play();

    if (levelNo >= 0 && size_t(levelNo) < TotalKillrsArray.size())
        TotalKills = TotalKillrsArray[size_t(levelNo)];

    const int m = mode();
    if (m == 1 || m == 2 || m == 3) {
        setActive(m == 2 ? ObjectRef(entry(IndustrialLevels, levelNo))
                         : ObjectRef(entry(DesertLevels, levelNo)),
                  true);
        for (size_t i = 0; i < Environments.size(); ++i)
            setActive(Environments[i], int(i) == m - 1);
        for (const auto& o : SnowModeObject) setActive(o, m == 3);
        const size_t sky = m == 1 ? 0 : 1;
        if (sky < Skyboxes.size() && scene()) scene()->service<Sky>().setMaterial(Skyboxes[sky]);
    }

    if (TimerController* timer = TimerController::instance.get()) {
        if (levelNo >= 0 && size_t(levelNo) < GameTime.size())
            timer->time = float(GameTime[size_t(levelNo)]);
        timer->isTime = true;
    }
    showKills();
    if (ObjectivePanelController* panel = ObjectivePanelController::instance.get())
        panel->ShowObjectivePanel(kOpeningObjective);

    // Coins: draw 30 to 43, but never more than there are spawn points.
    SceneObject& points = IRON_REQUIRED(CoinsPositions);
    const SceneObject* coin = Coin.get();
    int n = Random::shared().range(kFewestCoins, kMostCoins);
    if (size_t(n) > points.childCount()) {
        log::warning("GameManager: CoinsPositions has " + std::to_string(points.childCount()) +
                     " spawn points, fewer than the " + std::to_string(n) +
                     " coins drawn; placing " + std::to_string(points.childCount()));
        n = int(points.childCount());
    }
    if (!coin) throw MissingReference(*this, "Coin");
    for (int i = 0; i < n; ++i) {
        const SceneObject* point = points.child(size_t(i));
        scene()->copy(*coin, point->position(), point->rotation());
    }
}

void GameManager::onFrame() {
    gamePlayTime += frameTime().frameStep();
    if (isGameComplete && !IsEntered) {
        IsEntered = true;
        GameComplete();
    }
    const TimerController* timer = TimerController::instance.get();
    const bool timeUp = timer && timer->time <= 0;
    if ((timeUp || PlayerHealthController::PlayerHealth <= 0) && !IsEntered) {
        IsEntered = true;
        GameOver();
    }
}

void GameManager::showKills() {
    if (Text* t = TargetsRemaining.get())
        t->setText(std::to_string(Kills) + " / " + std::to_string(TotalKills));
}

void GameManager::KillsIncrement() {
    ++Kills;
    showKills();
    if (Kills == TotalKills) callLater("WaitObj", kSaveZoneDelay);
}

void GameManager::showPopUp(const std::string& text, Color colour) {
    Text& label = IRON_REQUIRED(EnemyDamage);
    label.setText(text);
    label.color = colour;
    SceneObject& canvas = IRON_REQUIRED(OtherCanvas);
    SceneObject& copy = scene()->copy(canvas, canvas.position(), canvas.rotation());
    copy.setActive(true);
    scene()->removeAfter(copy, kPopUpSeconds);
}

void GameManager::EnemyDamagePopUp(int damage) {
    showPopUp(damage == 0 ? std::string("Destroyed") : std::to_string(damage), Color::red());
}

void GameManager::CoinPickUp() {
    showPopUp("+100", kCoinYellow);
}

bool GameManager::TakeCoin(SceneObject& vehicle, SceneObject& other) {
    if (!vehicle.hasTag("Player") || !other.hasTag("Coin")) return false;
    other.setActive(false);
    ++CoinsCollected;
    CoinPickUp();
    return true;
}

AudioSource* GameManager::source(size_t index) const {
    return index < thisSources.size() ? thisSources[index].get() : nullptr;
}

void GameManager::DoneItPlay() {
    if (AudioSource* effects = source(1)) effects->playOneShot(DoneItClip);
}

void GameManager::WaitObj() {
    if (ObjectivePanelController* panel = ObjectivePanelController::instance.get())
        panel->ShowObjectivePanel(kSaveZoneObjective);
    std::vector<ObjectRef>* zones = nullptr;
    if (mode() == 1)
        zones = &EndPoint;
    else if (mode() == 2)
        zones = &EndPointIndustrial;
    else if (mode() == 3)
        zones = &EndPoint;
    else
        return;
    if (SceneObject* zone = entry(*zones, levelIndexFor(zones->size()))) zone->setActive(true);
}

// ---- end of the battle, rewards, pause

void GameManager::GameComplete() {
    setActive(AllAudioSourcesTank, false);
    const int cash = Kills * 200;
    const int coins = CoinsCollected * 100 + 100;
    // Both wallets and the unlock land together: a crash never leaves half a payout.
    PrefsStore& prefs = PrefsStore::shared();
    prefs.commitTogether([&] {
        prefs.write("TotalCash", prefs.read("TotalCash", 200) + cash);
        prefs.write("TotalCoins", prefs.read("TotalCoins", 0) + coins);
        // Unlock at the frontier only: the level won is the highest one unlocked.
        // A stored "LevelNo" past the arrays counts as level 1, the level that was played.
        if (const int m = mode(); m >= 0) {
            const std::string progress = composedKey("LevelCompleted", m);
            const int unlocked = prefs.read(progress, 1);
            if (levelIndexFor(levelCount()) + 1 == unlocked) prefs.write(progress, unlocked + 1);
        }
    });
    if (AudioSource* music = source(0)) {
        music->setClip(LevelEndClip);
        music->play();
    }
    if (prefs.read("Rated", 0) == 0 && (levelNo == 2 || levelNo == 5 || levelNo == 7))
        setActive(RateNowPanel, true);
    IRON_REQUIRED(GameCompletePanel).setActive(true);
    ShowReward(coins, cash);
    showVidnetAd();
    frameTime().setTimeScale(0);
}

void GameManager::GameOver() {
    setActive(AllAudioSourcesTank, false);
    if (AudioSource* music = source(0)) {
        music->setClip(LevelEndClip);
        music->play();
    }
    const int cash = Kills * 200;
    const int coins = CoinsCollected * 100;
    PrefsStore& prefs = PrefsStore::shared();
    prefs.commitTogether([&] {
        prefs.write("TotalCash", prefs.read("TotalCash", 200) + cash);
        prefs.write("TotalCoins", prefs.read("TotalCoins", 0) + coins);
    });
    const TimerController* timer = TimerController::instance.get();
    if (timer && timer->time <= 0)
        IRON_REQUIRED(TimeUpPanel).setActive(true);
    else
        IRON_REQUIRED(GameOverPanel).setActive(true);
    ShowReward(coins, cash);
    showInterstitial();
    frameTime().setTimeScale(0);
}

void GameManager::ShowReward(int coins, int cash) {
    Text& time = IRON_REQUIRED(TimeRewardText);
    if (SceneObject* block = time.object().parent()) block->setActive(true);
    const float t = gamePlayTime;
    const int whole = int(t);
    const int m = whole / 60;
    const int s = int(std::fmod(t, 60.0f));
    time.setText(std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s));
    IRON_REQUIRED(CashRewardText).setText(std::to_string(cash));
    IRON_REQUIRED(CoinsRewardText).setText(std::to_string(coins));
}

void GameManager::PlayClick() {
    if (PrefsStore::shared().read("Sound", 1) != 1 || !ClickSound) return;
    if (AudioSource* effects = source(1)) effects->playOneShot(ClickSound);
}

void GameManager::BtnAction(std::string name) {
    if (name == "home") {
        frameTime().setTimeScale(1);
        PlayClick();
        showVidnetAd();
        engine().scenes().load("MainMenuNew");
        return;
    }
    if (name == "restart") {
        frameTime().setTimeScale(1);
        PlayClick();
        engine().scenes().load("GamePlay");
        return;
    }
    const bool timeUpShown = IRON_REQUIRED(TimeUpPanel).isActive();
    if (name == "next") {
        if (timeUpShown) {
            PlayClick();
            frameTime().setTimeScale(1);
        } else {
            frameTime().setTimeScale(1);
            FromGamePlay = true;
            PlayClick();
        }
        engine().scenes().load("MainMenuNew");
        return;
    }
    if (timeUpShown) return;
    if (name == "resume") {
        frameTime().setTimeScale(1);
        PlayClick();
        setActive(AllAudioSourcesTank, true);
        IRON_REQUIRED(GamePausePanel).setActive(false);
    } else if (name == "pause") {
        setActive(AllAudioSourcesTank, false);
        frameTime().setTimeScale(0);
        PlayClick();
        IRON_REQUIRED(GamePausePanel).setActive(true);
        showInterstitial();
    } else if (name == "now") {
        PlayClick();
        openRatingPage();
        setActive(RateNowPanel, false);
        PrefsStore::shared().write("Rated", 1);
    } else if (name == "later") {
        PlayClick();
        setActive(RateNowPanel, false);
    }
}

// ---- the tank's fire button

void GameManager::FireDisable() {
    startRoutine(FireBtnFill());
}

Routine GameManager::FireBtnFill() {
    Ref<Image> fill;
    if (Button* button = TankFireButton.get()) fill = Ref<Image>(button->object().get<Image>());
    if (!fill) co_return;
    fill->setFillAmount(0);
    co_await nextFrame();
    float amount = 0;
    // The button's image may go with its scene object; the fill then simply ends.
    while (fill) {
        amount += frameTime().frameStep() / 3.0f;
        if (amount > 1) {
            fill->setFillAmount(1);
            co_return;
        }
        fill->setFillAmount(amount);
        co_await nextFrame();
    }
}

void GameManager::enableFire() {
    IRON_REQUIRED(TankFireButton).interactable = true;
}

void GameManager::describe(TypeBuilder<GameManager>& t) {
    t.field("GameCompletePanel", &GameManager::GameCompletePanel, FieldFlag::Required);
    t.field("GameOverPanel", &GameManager::GameOverPanel, FieldFlag::Required);
    t.field("GamePausePanel", &GameManager::GamePausePanel, FieldFlag::Required);
    t.field("RateNowPanel", &GameManager::RateNowPanel, FieldFlag::Required);
    t.field("TimeUpPanel", &GameManager::TimeUpPanel, FieldFlag::Required);
    t.field("Trucks", &GameManager::Trucks, FieldFlag::Required);
    t.field("DesertLevels", &GameManager::DesertLevels, FieldFlag::Required);
    t.field("IndustrialLevels", &GameManager::IndustrialLevels, FieldFlag::Required);
    t.field("Environments", &GameManager::Environments, FieldFlag::Required);
    t.field("SnowModeObject", &GameManager::SnowModeObject);
    t.field("Skyboxes", &GameManager::Skyboxes, FieldFlag::Required);
    t.field("PlayerPositions", &GameManager::PlayerPositions, FieldFlag::Required);
    t.field("PlayerPositonsIndustrial", &GameManager::PlayerPositonsIndustrial,
            FieldFlag::Required);
    t.field("CoinsPositions", &GameManager::CoinsPositions, FieldFlag::Required);
    t.field("Coin", &GameManager::Coin, FieldFlag::Required);
    t.field("EndPoint", &GameManager::EndPoint, FieldFlag::Required);
    t.field("EndPointIndustrial", &GameManager::EndPointIndustrial, FieldFlag::Required);
    t.field("isGameComplete", &GameManager::isGameComplete);
    t.field("Kills", &GameManager::Kills);
    t.field("TotalKills", &GameManager::TotalKills);
    t.field("TotalKillrsArray", &GameManager::TotalKillrsArray, FieldFlag::Required);
    t.field("GameTime", &GameManager::GameTime, FieldFlag::Required);
    t.field("thisSources", &GameManager::thisSources);
    t.field("ClickSound", &GameManager::ClickSound);
    t.field("DoneItClip", &GameManager::DoneItClip);
    t.field("LevelEndClip", &GameManager::LevelEndClip);
    t.field("TimeRewardText", &GameManager::TimeRewardText, FieldFlag::Required);
    t.field("CashRewardText", &GameManager::CashRewardText, FieldFlag::Required);
    t.field("CoinsRewardText", &GameManager::CoinsRewardText, FieldFlag::Required);
    t.field("TargetsRemaining", &GameManager::TargetsRemaining, FieldFlag::Required);
    t.field("TankFireButton", &GameManager::TankFireButton, FieldFlag::Required);
    t.field("IsEntered", &GameManager::IsEntered);
    t.field("levelNo", &GameManager::levelNo);
    t.field("gamePlayTime", &GameManager::gamePlayTime);
    t.field("EnemyDamage", &GameManager::EnemyDamage, FieldFlag::Required);
    t.field("OtherCanvas", &GameManager::OtherCanvas, FieldFlag::Required);
    t.field("AllAudioSourcesTank", &GameManager::AllAudioSourcesTank);
    t.field("DeadReplacement", &GameManager::DeadReplacement, FieldFlag::Required);
    t.field("CoinsCollected", &GameManager::CoinsCollected);
    t.method("KillsIncrement", &GameManager::KillsIncrement);
    t.method("EnemyDamagePopUp", &GameManager::EnemyDamagePopUp);
    t.method("CoinPickUp", &GameManager::CoinPickUp);
    t.method("DoneItPlay", &GameManager::DoneItPlay);
    t.method("WaitObj", &GameManager::WaitObj);
    t.method("GameComplete", &GameManager::GameComplete);
    t.method("GameOver", &GameManager::GameOver);
    t.method("BtnAction", &GameManager::BtnAction);
    t.method("PlayClick", &GameManager::PlayClick);
    t.method("FireDisable", &GameManager::FireDisable);
    t.method("FireBtnFill", &GameManager::FireBtnFill);
    t.method("enableFire", &GameManager::enableFire);
}

}  // namespace iron
