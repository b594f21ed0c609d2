// The code-built battle scene the battle tests drive.
#include "battle_fixture.h"

#include <algorithm>

#include "ads/ads.h"
#include "battle/battle.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"

namespace iron::test {

namespace {

// Builds a battle scene in code and wraps it in a running harness, so tests can reach its objects
// through the plain pointers kept in Battle. The harness constructor resets the shared state,
// installs the scripted ad networks, writes the stored keys, builds the scene and only then hands
// it to the engine. That order matters, because the components must find their references and
// stored values in place when the scene goes live. The helpers after that step frames, search the
// scene's roots or count entries in the ad journal.
SceneObject& child(Scene& scene, SceneObject& parent, const std::string& name, bool active = true) {
    SceneObject& o = scene.createObject(name, &parent);
    o.setActive(active);
    return o;
}

Text& textAt(Scene& scene, SceneObject& parent, const std::string& name) {
    return child(scene, parent, name).add<Text>();
}

// The material is filled while it can still be changed, then handed over as a shared const one.
// Only the top colour is set.
Media<Material> skyOf(Color top) {
    auto m = std::make_shared<Material>();
    m->skyTop = top;
    return Media<Material>(std::shared_ptr<const Material>(m));
}

}  // namespace

// Objects are made first and the managers last, because the manager fields point at what was made
// above. The levels option sizes the content, end point, pose, kill and time lists alike, so one
// level index fits them all.
Battle buildBattle(Scene& scene, const BattleOptions& o) {
    Battle b;
    SceneObject& root = scene.createObject("Battle");

    // The interface: panels switched off, the reward block, counters, the fire button.
    SceneObject& ui = child(scene, root, "Canvas");
    // The panels start inactive, so one found active was switched on after the build.
    b.completePanel = &child(scene, ui, "GameCompletePanel", false);
    b.overPanel = &child(scene, ui, "GameOverPanel", false);
    b.pausePanel = &child(scene, ui, "GamePausePanel", false);
    b.ratePanel = &child(scene, ui, "RateNowPanel", false);
    b.timeUpPanel = &child(scene, ui, "TimeUpPanel", false);
    b.rewardBlock = &child(scene, ui, "Reward", false);
    b.timeReward = &textAt(scene, *b.rewardBlock, "Time");
    b.cashReward = &textAt(scene, *b.rewardBlock, "Cash");
    b.coinsReward = &textAt(scene, *b.rewardBlock, "Coins");
    b.kills = &textAt(scene, ui, "TargetsRemaining");
    SceneObject& fire = child(scene, ui, "TankFire");
    b.fireFill = &fire.add<Image>();
    b.fireFill->fillMode = FillMode::Radial360;
    b.fireButton = &fire.add<Button>();
    SceneObject& timerObject = child(scene, ui, "Timer");
    b.timerText = &textAt(scene, timerObject, "TimerText");
    SceneObject& objPanel = child(scene, ui, "ObjectivePanel", false);
    Text& objText = textAt(scene, objPanel, "ObjText");
    SceneObject& okButton = child(scene, objPanel, "OK");
    // This template stays inactive under the Battle object. popUps() looks only at active roots,
    // so it finds the copies and not the template.
    SceneObject& popUp = scene.createObject("PopUpCanvas", &root);
    popUp.setActive(false);
    Text& label = textAt(scene, popUp, "EnemyDamage");

    // The player's vehicles, switched off, each with its audio root.
    SceneObject& vehicles = child(scene, root, "Vehicles");
    for (int i = 0; i < o.vehicles; ++i) {
        SceneObject& t = child(scene, vehicles, "Truck" + std::to_string(i), false);
        t.setTag("Player");
        child(scene, t, "All Audio Sources");
        b.trucks.push_back(&t);
    }
    // Level content, poses and save zones per level; scenery per environment.
    SceneObject& levels = child(scene, root, "Levels");
    for (int i = 0; i < o.levels; ++i) {
        b.desert.push_back(&child(scene, levels, "Desert" + std::to_string(i + 1), false));
        b.industrial.push_back(&child(scene, levels, "Industrial" + std::to_string(i + 1), false));
        b.endPoints.push_back(&child(scene, levels, "EndPoint" + std::to_string(i + 1), false));
        b.endPointsIndustrial.push_back(
            &child(scene, levels, "EndPointIndustrial" + std::to_string(i + 1), false));
        // Every level has its own pose in both lists, so a test can tell which one was used: i = 2
        // gives Pose3 at (3, 0, 10) with a y angle of 20, and PoseIndustrial3 at (-3, 0, -20) with
        // 100.
        SceneObject& p = child(scene, levels, "Pose" + std::to_string(i + 1));
        p.setPosition({float(i + 1), 0, 10});
        p.setEulerAngles({0, float(10 * i), 0});
        b.poses.push_back(&p);
        SceneObject& q = child(scene, levels, "PoseIndustrial" + std::to_string(i + 1));
        q.setPosition({-float(i + 1), 0, -20});
        q.setEulerAngles({0, float(90 + 5 * i), 0});
        b.posesIndustrial.push_back(&q);
    }
    // Environments and snow objects have fixed counts, whatever the options say, and start active,
    // unlike the level content.
    for (int i = 0; i < 3; ++i)
        b.environments.push_back(&child(scene, root, "Environment" + std::to_string(i + 1)));
    for (int i = 0; i < 2; ++i)
        b.snow.push_back(&child(scene, root, "Snow" + std::to_string(i + 1)));
    b.coinPoints = &child(scene, root, "CoinsPositions");
    for (int i = 0; i < o.coinPoints; ++i) {
        SceneObject& p = child(scene, *b.coinPoints, "Point" + std::to_string(i));
        // No two points share a place: point 5 lies at (5, 1, 10).
        p.setPosition({float(i), 1, float(2 * i)});
    }
    // The coin and the wreck are made outside the scene, so coins() does not count the template
    // itself.
    auto coin = std::make_shared<SceneObject>("Coin");
    coin->setTag("Coin");
    auto wreck = std::make_shared<SceneObject>("Wreck");
    b.desertSky = skyOf(Color(1, 0.8f, 0.5f, 1));
    b.otherSky = skyOf(Color(0.5f, 0.6f, 0.9f, 1));

    // The managers.
    SceneObject& managers = child(scene, root, "Managers");
    // The component is added first and its fields are filled afterwards. This works because the
    // scene is not live yet; they must all be set before setScene.
    GameManager& gm = managers.add<GameManager>();
    b.music = &managers.add<AudioSource>();
    b.music->clip = Media<AudioClip>(
        AudioClip::fromFloats("battle_music", 44100, 1, std::vector<float>(44100, 0.1f)));
    b.music->loop = true;
    b.effects = &managers.add<AudioSource>();
    gm.GameCompletePanel = b.completePanel;
    gm.GameOverPanel = b.overPanel;
    gm.GamePausePanel = b.pausePanel;
    gm.RateNowPanel = b.ratePanel;
    gm.TimeUpPanel = b.timeUpPanel;
    for (auto* t : b.trucks) gm.Trucks.emplace_back(t);
    for (auto* l : b.desert) gm.DesertLevels.emplace_back(l);
    for (auto* l : b.industrial) gm.IndustrialLevels.emplace_back(l);
    for (auto* e : b.environments) gm.Environments.emplace_back(e);
    for (auto* s : b.snow) gm.SnowModeObject.emplace_back(s);
    gm.Skyboxes = {b.desertSky, b.otherSky};
    for (auto* p : b.poses) gm.PlayerPositions.emplace_back(p);
    for (auto* p : b.posesIndustrial) gm.PlayerPositonsIndustrial.emplace_back(p);
    gm.CoinsPositions = b.coinPoints;
    gm.Coin = TemplateRef("templates/coin.json", coin);
    for (auto* e : b.endPoints) gm.EndPoint.emplace_back(e);
    for (auto* e : b.endPointsIndustrial) gm.EndPointIndustrial.emplace_back(e);
    for (int i = 0; i < o.levels; ++i) {
        // Levels past the end of a given list fall back to rising defaults: with kills = {5},
        // level index 0 needs 5 and index 1 needs 3 + 1 = 4. Without times, the countdowns are
        // 120, 150, 180 and so on.
        gm.TotalKillrsArray.push_back(size_t(i) < o.kills.size() ? o.kills[size_t(i)] : 3 + i);
        gm.GameTime.push_back(size_t(i) < o.times.size() ? o.times[size_t(i)] : 120 + 30 * i);
    }
    gm.ClickSound =
        Media<AudioClip>(AudioClip::fromFloats("click", 44100, 1, std::vector<float>(100, 0.1f)));
    gm.DoneItClip =
        Media<AudioClip>(AudioClip::fromFloats("done_it", 44100, 1, std::vector<float>(100, 0.1f)));
    gm.LevelEndClip = Media<AudioClip>(
        AudioClip::fromFloats("level_end", 44100, 1, std::vector<float>(100, 0.1f)));
    gm.TimeRewardText = b.timeReward;
    gm.CashRewardText = b.cashReward;
    gm.CoinsRewardText = b.coinsReward;
    gm.TargetsRemaining = b.kills;
    gm.TankFireButton = b.fireButton;
    // label and popUp are references to objects in the scene, so their addresses stay good after
    // this function returns.
    gm.EnemyDamage = &label;
    gm.OtherCanvas = &popUp;
    gm.DeadReplacement = TemplateRef("templates/wreck.json", wreck);
    b.manager = &gm;

    TimerController& timer = managers.add<TimerController>();
    timer.TimerText = b.timerText;
    timer.TimerObject = &timerObject;
    b.timer = &timer;
    b.health = &managers.add<PlayerHealthController>();
    b.health->Health = o.health;
    ObjectivePanelController& objective = managers.add<ObjectivePanelController>();
    objective.ObjText = &objText;
    objective.ObjPanel = &objPanel;
    objective.OKButton = &okButton;
    b.objective = &objective;

    SceneObject& adsObject = child(scene, root, "Ads");
    b.ads = &adsObject.add<AdsManager>();
    b.ads->rateUsLink = kRateUsLink;
    return b;
}

// Only roots are searched, by name, so a coin parented under another object is not listed.
std::vector<SceneObject*> Battle::coins(Scene& scene) const {
    std::vector<SceneObject*> out;
    for (const auto& r : scene.roots())
        if (r->name() == "Coin") out.push_back(r.get());
    return out;
}

std::vector<const Text*> Battle::popUps(Scene& scene) const {
    std::vector<const Text*> out;
    for (const auto& r : scene.roots())
        if (r->name() == "PopUpCanvas" && r->isActive()) out.push_back(r->getInChildren<Text>());
    return out;
}

// Call this before writing stored keys or installing ad networks, since it replaces the store and
// removes the networks.
void resetForBattleTest() {
    registerBattleComponents();
    registerAdsComponents();
    resetAdsState();
    resetAdNetworks();
    PrefsStore::resetShared();
    resetBattleState();
    Random::shared().seed(1);
}

BattleHarness::BattleHarness(const BattleOptions& options, float frameStep) : h(frameStep) {
    resetForBattleTest();
    ads.video->ready = true;
    ads.adUnits->interstitialsLoadAtOnce = true;
    installAdNetworks(asAdNetworks(ads));
    // Written after the reset, which would drop them, and before setScene, so that components can
    // read them on activation.
    for (const auto& [key, value] : options.stored) PrefsStore::shared().write(key, value);
    auto scene = std::make_unique<Scene>("GamePlay");
    b = buildBattle(*scene, options);
    // Runs once every reference is set, so a test can replace any of them as well as add objects.
    if (options.extend) options.extend(*scene, b);
    h.engine().setScene(std::move(scene));
}

// The body runs before the members are destroyed, so the networks are uninstalled while the
// doubles still exist. Stored keys and battle state stay until the next reset.
BattleHarness::~BattleHarness() {
    resetAdsState();
    resetAdNetworks();
}

int BattleHarness::videoAds() const {
    return int(std::count(ads.journal->begin(), ads.journal->end(), "video.show"));
}

// This counts requests, so one made without a showing counts too until clearAds empties the
// journal.
int BattleHarness::interstitials() const {
    // Every interstitial shown is followed by the request of the next one.
    return int(std::count(ads.journal->begin(), ads.journal->end(), "adUnits.createInterstitial"));
}

void BattleHarness::dismissObjective() {
    for (int i = 0; i < 400 && h.time().timeScale() != 0; ++i) h.step();
    b.objective->OK();
}

}  // namespace iron::test
