// GameManager: the battle scene's manager: set-up, win and loss, kills, pop-ups, coins, payout,
// pause.
//
// One in the "GamePlay" scene, reached by every other
// battle component through `GameManager::instance`. It is the battle's face; the work is done by
// its collaborators: battle_setup.h (set-up), battle_payout.h (the payout of a win or a loss),
// battle_pop_ups.h and battle_pause.h.
//   On creation: chooses the battle's level and vehicle index once (progress/battle_indices.h).
//   On activation: places the equipped vehicle `Trucks[Equiped]` at the level's start pose,
//   switches it on, gives it to the chase camera, finds its "All Audio Sources".
//   On first frame: time scale 1, battle music, the environment's level content, scenery,
//   snow objects and sky, the countdown, the kill counter, the opening objective, 30 to 43 coins.
//   Every frame tick: elapsed time; the win, else the loss, entered once (`IsEntered`).
// Called by others: `KillsIncrement()` (damage code, once per destroyed enemy),
// `EnemyDamagePopUp(int)` (every hit on an enemy), `CoinPickUp()` (after a coin was taken),
// `DoneItPlay()` (save zone), `FireDisable()` (the tank gun's "player fired" hook); fields
// `isGameComplete` (save zone), `CoinsCollected`, `Trucks`, `DeadReplacement`.
// Every preferences key is read when it is needed, never kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/visual/material.h"

namespace iron {

struct BattlePayout;

class GameManager : public Component {
  public:
    // ---- designer fields, in their declared order
    ObjectRef GameCompletePanel;
    ObjectRef GameOverPanel;
    ObjectRef GamePausePanel;
    ObjectRef RateNowPanel;
    ObjectRef TimeUpPanel;
    /// The player's vehicles, one per vehicle index, all switched off in the scene.
    std::vector<ObjectRef> Trucks;
    /// Level content per level index: environments 1 and 3 / environment 2.
    std::vector<ObjectRef> DesertLevels;
    std::vector<ObjectRef> IndustrialLevels;
    /// Scenery of environments 1, 2, 3 at 0, 1, 2.
    std::vector<ObjectRef> Environments;
    /// Extra objects shown only in environment 3.
    std::vector<ObjectRef> SnowModeObject;
    /// Sky: 0 for environment 1, 1 for environments 2 and 3.
    std::vector<Media<Material>> Skyboxes;
    /// Start pose per level index: environments 1 and 3 / environment 2.
    std::vector<PoseRef> PlayerPositions;
    std::vector<PoseRef> PlayerPositonsIndustrial;
    /// Its children are the coin spawn points, used in child order.
    ObjectRef CoinsPositions;
    /// Copied to each spawn point; tag "Coin", with a trigger volume.
    TemplateRef Coin;
    /// Save zone per level index : environments 1 and 3 / environment 2.
    std::vector<ObjectRef> EndPoint;
    std::vector<ObjectRef> EndPointIndustrial;
    /// Set by the save zone; the next frame tick turns it into the win.
    bool isGameComplete = false;
    int32_t Kills = 0;
    /// Kills needed; replaced on the first frame from `TotalKillrsArray`.
    int32_t TotalKills = 3;
    std::vector<int32_t> TotalKillrsArray;
    /// Countdown length in seconds per level index.
    std::vector<int32_t> GameTime;
    /// The battle's manager, set on activation; reads empty once it is removed.
    static inline Ref<GameManager> instance;
    /// The sound sources of the manager's own object in component order (first frame):
    /// 0 music and end jingle, 1 one-shot effects.
    std::vector<Ref<AudioSource>> thisSources;
    Media<AudioClip> ClickSound;
    Media<AudioClip> DoneItClip;
    Media<AudioClip> LevelEndClip;
    /// True when the player left a finished battle with "next"; survives the scene change.
    static inline bool FromGamePlay = false;
    Ref<Text> TimeRewardText;
    Ref<Text> CashRewardText;
    Ref<Text> CoinsRewardText;
    /// The kill counter: "Kills / TotalKills".
    Ref<Text> TargetsRemaining;
    /// The tank's fire button; its object's Image shows the reload fill.
    Ref<Button> TankFireButton;
    /// The battle's end has begun; guards it so it runs once.
    bool IsEntered = false;
    /// 0-based level index: the battle's checked one (progress/battle_indices.h), on activation.
    int32_t levelNo = 0;
    /// Seconds of battle elapsed, in scaled time.
    float gamePlayTime = 0;
    /// The pop-up label, a child of `OtherCanvas`.
    Ref<Text> EnemyDamage;
    /// The pop-up canvas, copied for each pop-up.
    ObjectRef OtherCanvas;
    /// The equipped vehicle's audio root, found on activation.
    ObjectRef AllAudioSourcesTank;
    /// Wreck used when an enemy tank is destroyed (read by the damage code).
    TemplateRef DeadReplacement;
    int32_t CoinsCollected = 0;

    // ---- tuning, designer fields with the values the game was balanced with
    /// Cash a destroyed enemy pays, won or lost.
    int32_t CashPerKill = 200;
    /// Coins a coin taken pays (and the coin pop-up shows), won or lost.
    int32_t CoinsPerPickUp = 100;
    /// Coins a win pays on top.
    int32_t CoinsForWin = 100;
    /// Seconds of scaled time the tank's fire button takes to fill after a shot.
    float FireRefillSeconds = 3.0f;
    /// Shown on the end screen when the payout was not kept: the store refused it, or it is a
    /// stand-in that keeps nothing of this run (optional; its object is
    /// switched off in the scene).
    Ref<Text> ProgressNotSavedText;
    /// The battle screen's coin counter: the coins picked up so far (optional).
    Ref<Text> CoinsText;
    /// Heard on source 1 for each coin picked up, when "Sound" is 1 (optional).
    Media<AudioClip> CoinPickUpClip;

    // ---- frame loop
    void onCreate() override;
    void onActivate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // ---- battle events
    /// One more enemy destroyed: counter text; the save zone 2.5 s after the kill that
    /// makes `Kills` equal `TotalKills`.
    void KillsIncrement();
    /// A red pop-up: "Destroyed" for 0, otherwise the (negative) damage.
    void EnemyDamagePopUp(int damage);
    /// A yellow "+100" pop-up (`CoinsPerPickUp`).
    void CoinPickUp();
    /// The save-zone arrival clip on source 1, whatever "Sound" says.
    void DoneItPlay();
    /// The save-zone message, and the zone of this level switched on.
    void WaitObj();

    // ---- end, rewards, pause
    void GameComplete();
    void GameOver();
    void ShowReward(int coins, int cash);
    /// Every button of the battle's panels, with its own name.
    void BtnAction(std::string name);
    void PlayClick();
    /// The tank gun fired: the fire button refills over 3 s of scaled time.
    void FireDisable();
    Routine FireBtnFill();
    void enableFire();

    // ---- coins
    /// The coin pick-up rule of both forms of the player's vehicle: when `vehicle` carries
    /// the tag "Player" and `other` the tag "Coin", switch the coin off, count it and show
    /// the pop-up. Returns whether a coin was taken. The tank's trigger hook calls it.
    bool TakeCoin(SceneObject& vehicle, SceneObject& other);
    /// Switches `coin` off, counts it and shows the pop-up: the robot's pick-up.
    void CountCoin(SceneObject& coin);

    /// Count of levels the designer arrays of the current environment all cover.
    size_t levelCount() const;

    static void describe(TypeBuilder<GameManager>& t);

    /// The opening and the save-zone objective texts, exactly.
    static constexpr const char* kOpeningObjective =
        "Destroy Enemy Tanks & Turrets to Win This Battle...!";
    /// A battle scatters this many coins at the least and at the most.
    static constexpr int kFewestCoins = 30;
    static constexpr int kMostCoins = 43;
    static constexpr const char* kSaveZoneObjective =
        " You've Done a Great Job, Now Go to The Save Zone...!";
    static constexpr const char* kProgressNotSaved = "Progress was not saved";

  private:
    void showKills();
    void showCoins();
    void showPayout(const BattlePayout& pay);
    AudioSource* source(size_t index) const;
};

}  // namespace iron
