// GameManager: the battle's frame tick, kills, coins, the end and its buttons; set-up, payout,
// pop-ups and pause are its collaborators'.
#include "battle/game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ads/ads_manager.h"
#include "battle/battle_pause.h"
#include "battle/battle_payout.h"
#include "battle/battle_pop_ups.h"
#include "battle/battle_setup.h"
#include "battle/objective_panel_controller.h"
#include "battle/player_health_controller.h"
#include "battle/timer_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "progress/battle_indices.h"
#include "progress/saved_progress.h"

namespace iron {

namespace {

// Counted from the kill that meets the target to the save-zone message and the zone opening, both
// of which happen in WaitObj().
constexpr float kSaveZoneDelay = 2.5f;

// The ad manager is wherever the designer placed one; a battle without one shows no ads.
void showVidnetAd() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVidnetAd();
}

void showInterstitial() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAdMobInterstitial();
}

// The address lives on the ad manager, so in a battle without one the rating button opens no page.
// BtnAction("now") still hides the panel and marks the game as rated.
void openRatingPage() {
    if (AdsManager* ads = AdsManager::instance.get()) engine().platform().openUrl(ads->rateUsLink);
}

}  // namespace

size_t GameManager::levelCount() const {
    // The count depends on the environment currently chosen, so it is worked out on each call.
    // onCreate() and onActivate() both pass it on when the level index is chosen and read.
    return battle_setup::levelCount(*this, progress::mode());
}

void GameManager::onCreate() {
    // Before anyone's activation: the battle's level and vehicle, checked once for all.
    if (Scene* s = scene()) s->service<BattleIndices>().choose(levelCount(), Trucks.size());
}

// Relies on onCreate() having chosen the level and vehicle. levelNo must be set before
// placeVehicle(), which receives this manager and needs the level to find the start pose.
void GameManager::onActivate() {
    instance = Ref<GameManager>(this);
    gamePlayTime = 0;
    levelNo = battleLevelIndex(scene(), levelCount());
    battle_setup::placeVehicle(*this, battleVehicleIndex(scene(), Trucks.size()), progress::mode());
    // The equipped vehicle is the only active one now: level content comes on the first frame.
    if (Scene* s = scene()) AllAudioSourcesTank = ObjectRef(s->find("All Audio Sources"));
}

void GameManager::onFirstFrame() {
    // GameComplete() and GameOver() leave the time scale at 0, so a new battle puts it back to 1
    // itself and does not count on the button that led here.
    frameTime().setTimeScale(1);
    FromGamePlay = false;

    // Rebuilt from the manager's own object, since source() addresses the list by position: the
    // first AudioSource component plays music and the second plays effects. Reordering the
    // components in the scene swaps those roles.
    thisSources.clear();
    for (const auto& c : object().components())
        if (auto* a = dynamic_cast<AudioSource*>(c.get()); a && !a->isRemoved())
            thisSources.emplace_back(a);
    if (progress::musicOn())
        if (AudioSource* music = source(0)) music->play();

    // A level beyond the end of the array keeps the TotalKills set on the component. This has to
    // come before showKills(), or the counter would open with the old target.
    if (levelNo >= 0 && size_t(levelNo) < TotalKillrsArray.size())
        TotalKills = TotalKillrsArray[size_t(levelNo)];
    battle_setup::showEnvironment(*this, progress::mode());

    // The length is written before the countdown is switched on. With no entry for the level, the
    // timer keeps whatever time it already had and still runs.
    if (TimerController* timer = TimerController::instance.get()) {
        if (levelNo >= 0 && size_t(levelNo) < GameTime.size())
            timer->time = float(GameTime[size_t(levelNo)]);
        timer->isTime = true;
    }
    showKills();
    showCoins();
    if (ObjectivePanelController* panel = ObjectivePanelController::instance.get())
        panel->ShowObjectivePanel(kOpeningObjective);
    battle_setup::scatterCoins(*this);
}

// The win is tested before the loss, and both share IsEntered. If the save zone completes on the
// same frame as the time or health runs out, the player wins and GameOver() is never entered from
// here.
void GameManager::onFrame() {
    gamePlayTime += frameTime().frameStep();
    if (isGameComplete && !IsEntered) {
        IsEntered = true;
        GameComplete();
    }
    const TimerController* timer = TimerController::instance.get();
    // A battle without a timer can't be lost by time; health at or below 0 still ends it.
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

void GameManager::showCoins() {
    if (Text* t = CoinsText.get()) t->setText(std::to_string(CoinsCollected));
}

void GameManager::KillsIncrement() {
    ++Kills;
    showKills();
    // Tested for equality, not for "at least", so kills beyond the target don't schedule the zone
    // again. With a target of 3, the third kill schedules WaitObj() and a fourth only updates the
    // counter, to "4 / 3".
    if (Kills == TotalKills) callLater("WaitObj", kSaveZoneDelay);
}

void GameManager::EnemyDamagePopUp(int damage) {
    showPopUp(*this, damage == 0 ? std::string("Destroyed") : std::to_string(damage), Color::red());
}

void GameManager::CoinPickUp() {
    showPopUp(*this, "+" + std::to_string(CoinsPerPickUp), kCoinYellow);
}

// Both tags are tested before anything changes, so a false return means no coin was touched.
// CountCoin() makes no such test and trusts its caller to pass a coin.
bool GameManager::TakeCoin(SceneObject& vehicle, SceneObject& other) {
    if (!vehicle.hasTag("Player") || !other.hasTag("Coin")) return false;
    CountCoin(other);
    return true;
}

void GameManager::CountCoin(SceneObject& coin) {
    coin.setActive(false);
    // Counts pieces, not their value: after three coins the counter shows 3, while each pop-up
    // shows CoinsPerPickUp, for example "+100".
    ++CoinsCollected;
    showCoins();
    // Sound is optional here: a missing second source, a missing clip or sound switched off skips
    // the clip alone, and the pop-up still follows.
    if (AudioSource* effects = source(1); effects && CoinPickUpClip && progress::soundOn())
        effects->playOneShot(CoinPickUpClip);
    CoinPickUp();
}

// Gives null for a position past the end of the list, as when the object has a single source, or
// before onFirstFrame() fills it. Callers therefore test the result before playing.
AudioSource* GameManager::source(size_t index) const {
    return index < thisSources.size() ? thisSources[index].get() : nullptr;
}

void GameManager::DoneItPlay() {
    if (AudioSource* effects = source(1)) effects->playOneShot(DoneItClip);
}

void GameManager::WaitObj() {
    if (ObjectivePanelController* panel = ObjectivePanelController::instance.get())
        panel->ShowObjectivePanel(kSaveZoneObjective);
    // The message above appears in any mode, but a zone opens only in modes 1 to 3. Modes 1 and 3
    // share EndPoint, and mode 2 has its own list.
    const int m = progress::mode();
    if (m != 1 && m != 2 && m != 3) return;
    // The zone of the level set up: the same checked level index as every per-level array.
    const std::vector<ObjectRef>& zones = m == 2 ? EndPointIndustrial : EndPoint;
    if (levelNo >= 0 && size_t(levelNo) < zones.size())
        setActiveIfSet(zones[size_t(levelNo)], true);
}

// ---- end of the battle, rewards, pause

void GameManager::GameComplete() {
    setActiveIfSet(AllAudioSourcesTank, false);
    // Paid before any panel is shown, because both the rating prompt and the reward texts depend
    // on the result. onFrame() sets IsEntered before calling, which keeps a battle from being paid
    // twice.
    const BattlePayout pay = payOut(*this, true);
    if (AudioSource* music = source(0)) {
        music->setClip(LevelEndClip);
        music->play();
    }
    // A store that just refused the payout is not asked again for the rating.
    if (pay.paid && !progress::rated() && (levelNo == 2 || levelNo == 5 || levelNo == 7))
        setActiveIfSet(RateNowPanel, true);
    IRON_REQUIRED(GameCompletePanel).setActive(true);
    showPayout(pay);
    showVidnetAd();
    // The freeze comes after the panel, the rewards and the ad call. onFrame() may still be called
    // at scale 0, but IsEntered keeps it from ending the battle again.
    frameTime().setTimeScale(0);
}

void GameManager::GameOver() {
    setActiveIfSet(AllAudioSourcesTank, false);
    if (AudioSource* music = source(0)) {
        music->setClip(LevelEndClip);
        music->play();
    }
    const BattlePayout pay = payOut(*this, false);
    const TimerController* timer = TimerController::instance.get();
    // The cause is read from the timer again, not passed in. If health and time are both used up,
    // the time-up panel is shown, and BtnAction() then accepts fewer buttons.
    if (timer && timer->time <= 0)
        IRON_REQUIRED(TimeUpPanel).setActive(true);
    else
        IRON_REQUIRED(GameOverPanel).setActive(true);
    showPayout(pay);
    showInterstitial();
    frameTime().setTimeScale(0);
}

void GameManager::ShowReward(int coins, int cash) {
    Text& time = IRON_REQUIRED(TimeRewardText);
    if (SceneObject* block = time.object().parent()) block->setActive(true);
    const float t = gamePlayTime;
    // Fractions are dropped and seconds padded to two digits: 125.7 s gives whole = 125, m = 2 and
    // s = 5, shown as "2:05". Minutes are not folded into hours, so 3725 s reads "62:05".
    const int whole = int(t);
    const int m = whole / 60;
    const int s = int(std::fmod(t, 60.0f));
    time.setText(std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s));
    IRON_REQUIRED(CashRewardText).setText(std::to_string(cash));
    IRON_REQUIRED(CoinsRewardText).setText(std::to_string(coins));
}

// Two separate flags are used: paid picks which amounts to show, and saved decides on the note. A
// payout can thus show its real gains and still carry the warning. The clamp keeps a 64-bit amount
// in int range, so 3000000000 is shown as 2147483647.
void GameManager::showPayout(const BattlePayout& pay) {
    // What the wallets really gained; a refused payout shows what was earned, and says so.
    const auto shown = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    ShowReward(shown(pay.paid ? pay.coinsAdded : pay.coins),
               shown(pay.paid ? pay.cashAdded : pay.cash));
    if (pay.saved) return;
    if (Text* note = ProgressNotSavedText.get()) {
        note->setText(kProgressNotSaved);
        note->object().setActive(true);
    }
}

void GameManager::PlayClick() {
    if (!progress::soundOn() || !ClickSound) return;
    if (AudioSource* effects = source(1)) effects->playOneShot(ClickSound);
}

// Names are matched exactly and an unknown one does nothing. The buttons that leave the scene
// restore the time scale first, since they are pressed on screens that froze it.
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
    // Read once, after "home" and "restart", which work the same on every panel. "next" needs it
    // to choose its branch, and the remaining buttons need it to be refused.
    const bool timeUpShown = IRON_REQUIRED(TimeUpPanel).isActive();
    if (name == "next") {
        if (timeUpShown) {
            PlayClick();
            frameTime().setTimeScale(1);
        } else {
            frameTime().setTimeScale(1);
            // Set only when the time-up panel is not showing. After a time-up the flag keeps the
            // false given by onFirstFrame(), so the next scene can tell the two exits apart.
            FromGamePlay = true;
            PlayClick();
        }
        engine().scenes().load("MainMenuNew");
        return;
    }
    // Stops "resume", "pause", "now" and "later" while the time-up panel is up, so a pause button
    // can't restart the frozen clock behind it.
    if (timeUpShown) return;
    if (name == "resume") {
        battle_pause::resume(*this);
    } else if (name == "pause") {
        battle_pause::pause(*this);
    } else if (name == "now") {
        PlayClick();
        openRatingPage();
        setActiveIfSet(RateNowPanel, false);
        progress::setRated();
    } else if (name == "later") {
        PlayClick();
        setActiveIfSet(RateNowPanel, false);
    }
}

// ---- the tank's fire button

void GameManager::FireDisable() {
    startRoutine(FireBtnFill());
}

// Changes only the picture of the button; whether it can be pressed is set in enableFire(). Ends
// at once if the button or its Image is missing.
Routine GameManager::FireBtnFill() {
    Ref<Image> fill;
    if (Button* button = TankFireButton.get()) fill = Ref<Image>(button->object().get<Image>());
    if (!fill) co_return;
    fill->setFillAmount(0);
    co_await nextFrame();
    float amount = 0;
    // The button's image may go with its scene object; the fill then simply ends.
    while (fill) {
        // Each frame adds its share of the refill time: with 3 s and a 0.3 s frame, the fill grows
        // by 0.1. A frozen game adds nothing, so the fill waits. Overshoot is cut to exactly 1.
        amount += frameTime().frameStep() / FireRefillSeconds;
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
    // Names are given as strings and have to match those used elsewhere: gameplay_checks.cpp
    // reports problems under field names such as "DesertLevels" and "GameTime".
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
    t.field("CashPerKill", &GameManager::CashPerKill);
    t.field("CoinsPerPickUp", &GameManager::CoinsPerPickUp);
    t.field("CoinsForWin", &GameManager::CoinsForWin);
    t.field("FireRefillSeconds", &GameManager::FireRefillSeconds);
    // Not flagged as required, like CoinsText and CoinPickUpClip below, and the code using these
    // three tests them for null first.
    t.field("ProgressNotSavedText", &GameManager::ProgressNotSavedText);
    t.field("CoinsText", &GameManager::CoinsText);
    t.field("CoinPickUpClip", &GameManager::CoinPickUpClip);
    t.method("KillsIncrement", &GameManager::KillsIncrement);
    t.method("EnemyDamagePopUp", &GameManager::EnemyDamagePopUp);
    t.method("CoinPickUp", &GameManager::CoinPickUp);
    t.method("DoneItPlay", &GameManager::DoneItPlay);
    // KillsIncrement() passes this same name to callLater(), so renaming one means renaming the
    // other.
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
