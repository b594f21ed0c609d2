// A small "GamePlay" scene built in code: the battle manager with every reference it holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_manager.h"
#include "battle/game_manager.h"
#include "battle/objective_panel_controller.h"
#include "battle/player_health_controller.h"
#include "battle/timer_controller.h"
#include "platform/adnet/adnet.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "testkit/harness.h"

namespace iron::test {

struct BattleOptions {
    int levels = 10;
    int vehicles = 3;
    int coinPoints = 43;
    float health = 300;
    /// Kills needed and countdown seconds, the same for every level unless listed.
    std::vector<int32_t> kills = {};
    std::vector<int32_t> times = {};
    /// Stored keys written before the scene goes live, as the menu does before loading it.
    std::vector<std::pair<std::string, int32_t>> stored = {};
    /// Adds to the built scene before it goes live.
    std::function<void(Scene&, struct Battle&)> extend = {};
};

/// The objects and components of a built battle scene, by role.
struct Battle {
    GameManager* manager = nullptr;
    TimerController* timer = nullptr;
    PlayerHealthController* health = nullptr;
    ObjectivePanelController* objective = nullptr;
    AdsManager* ads = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    Text* timerText = nullptr;
    Text* kills = nullptr;
    Text* timeReward = nullptr;
    Text* cashReward = nullptr;
    Text* coinsReward = nullptr;
    Image* fireFill = nullptr;
    Button* fireButton = nullptr;
    SceneObject* completePanel = nullptr;
    SceneObject* overPanel = nullptr;
    SceneObject* pausePanel = nullptr;
    SceneObject* ratePanel = nullptr;
    SceneObject* timeUpPanel = nullptr;
    SceneObject* rewardBlock = nullptr;
    SceneObject* coinPoints = nullptr;
    std::vector<SceneObject*> trucks, desert, industrial, environments, snow, endPoints,
        endPointsIndustrial;
    std::vector<SceneObject*> poses, posesIndustrial;
    Media<Material> desertSky, otherSky;

    /// The copies of the coin template in the scene, in scene order.
    std::vector<SceneObject*> coins(Scene& scene) const;
    /// The pop-up canvases shown now (copies of the template), with their label.
    std::vector<const Text*> popUps(Scene& scene) const;
};

/// Builds the battle scene into `scene` (not yet live) and returns its parts.
Battle buildBattle(Scene& scene, const BattleOptions& options = {});

/// Registers the battle's components once and starts every test from launch state:
/// a fresh in-memory store, launch values of the battle's and the ads' shared state, no
/// ad networks, seed 1.
void resetForBattleTest();

/// The rating page of the fixture's ad manager.
inline constexpr const char* kRateUsLink =
    "https://play.example.com/store/apps/details?id=com.example.ironshift";

/// A harness whose running scene is a freshly built battle (it has gone live: every
/// manager had its activation; no frame has run yet).
/// Its ad manager talks to scripted doubles whose video ads and interstitials are ready.
struct BattleHarness {
    explicit BattleHarness(const BattleOptions& options = {}, float frameStep = 1.0f / 60.0f);
    ~BattleHarness();
    ScriptedAdNetworks ads;
    Harness h;
    Battle b;
    /// Steps until the opening objective is typed and waiting, then presses OK.
    void dismissObjective();
    /// Video ads and interstitials asked for since the last `clearAds`.
    int videoAds() const;
    int interstitials() const;
    void clearAds() { ads.journal->clear(); }
};

}  // namespace iron::test
