// BattleWatch: the battle's start and end seen after each frame, its track, and the report lines.
#include "app/battle_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "battle/game_manager.h"
#include "battle/player_health_controller.h"
#include "battle/timer_controller.h"
#include "combat/damage_controller.h"
#include "combat/mech_ai_controller.h"
#include "menus/level_selection_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#include "vehicle/transformer.h"

namespace iron::app {

namespace {

/// Frames between two points of the route: half a second.
constexpr int kRouteFrames = 30;
/// Frames between two looks at which enemies still stand.
constexpr int kEnemyFrames = 5;

bool shown(const ObjectRef& r) {
    return r.get() && r->isActive();
}

// The panel on screen decides, and the winning one is asked first, so it prevails if several are
// up. With none showing, isGameComplete separates a win from a loss.
std::string outcomeOf(const GameManager& gm) {
    if (shown(gm.GameCompletePanel)) return "win";
    if (shown(gm.TimeUpPanel)) return "time-up";
    if (shown(gm.GameOverPanel)) return "destroyed";
    return gm.isGameComplete ? "win" : "destroyed";
}

// An enemy with a MechAIController is judged by its isDead alone; the DamageController counts only
// for those without one. An object with neither is not standing, so a bare "Enemy" tag does not
// put it in the track.
bool standing(const SceneObject& o) {
    if (!o.isActive()) return false;
    if (auto* m = o.get<MechAIController>()) return !m->isDead;
    if (auto* d = o.get<DamageController>()) return !d->isDestroyed();
    return false;
}

/// FNV-1a, 64 bits: the same text gives the same hash on every machine.
uint64_t fnv1a(const std::string& text) {
    // The published FNV-1a start value and prime. The multiplication is meant to wrap at 64 bits,
    // which unsigned arithmetic guarantees.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Whole centimetres keep tiny floating-point differences out of the hash: 1.234 and 1.2341 both
// become 123.
long centimetres(float metres) {
    return std::lround(double(metres) * 100.0);
}

}  // namespace

BattleWatch::BattleWatch(int32_t mode, int32_t level, int32_t vehicle, bool track)
    : mode_(mode), level_(level), vehicle_(vehicle), keepTrack_(track) {}

// Picks the tank or robot list by PlayerIndex and the entry by vehicle_. The result is the origin
// when the transformer, the entry or its object is missing, so a zero position can also mean no
// player was found.
Vec3 BattleWatch::playerPosition() const {
    Transformer* tf = Transformer::instance.get();
    if (!tf) return {};
    const auto& forms = Transformer::PlayerIndex == 0 ? tf->TankObject : tf->RobotObject;
    if (vehicle_ < 0 || size_t(vehicle_) >= forms.size() || !forms[size_t(vehicle_)].get())
        return {};
    return forms[size_t(vehicle_)]->position();
}

// Call once after each frame, since the sampling counts these calls. It returns true just once, on
// the frame the end is seen; with end_ set, later calls return false.
bool BattleWatch::afterFrame(Engine& engine) {
    Scene* scene = engine.scene();
    const bool battleNow = scene && scene->name() == "GamePlay";
    // The step into the battle scene is when the saved cash and coins are noted, so that the end
    // can report what the battle added.
    if (battleNow && !inBattle_) {
        cashAtStart_ = progress::cash();
        coinsAtStart_ = progress::coins();
        battleFrames_ = 0;
    }
    inBattle_ = battleNow;
    if (!battleNow || end_) return false;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    // The highest health seen so far stands for full health, so no vehicle's maximum has to be
    // known here. Damage is the gap left at the end: a peak of 100 and 30 left is 70, and health
    // regained on the way lowers it.
    fullHealth_ = std::max(fullHealth_, PlayerHealthController::PlayerHealth);
    // Runs before the counter rises, so the first frame is number 0 and gets sampled, and before
    // the end test, so the last frame is followed too.
    follow(*scene);
    ++battleFrames_;
    if (!gm->IsEntered) return false;

    BattleEnd e;
    e.outcome = outcomeOf(*gm);
    e.kills = gm->Kills;
    e.totalKills = gm->TotalKills;
    e.coins = gm->CoinsCollected;
    e.time = gm->gamePlayTime;
    if (const TimerController* timer = TimerController::instance.get())
        e.timeLeft = std::max(0.0f, timer->time);
    e.position = playerPosition();
    e.cashAdded = progress::cash() - cashAtStart_;
    e.coinsAdded = progress::coins() - coinsAtStart_;
    e.damageTaken =
        std::max(0.0f, fullHealth_ - std::max(0.0f, PlayerHealthController::PlayerHealth));
    // Each kill counts as one more coin to collect: 12 placed and 5 kills make 17.
    e.coinsThere = std::max(0, coinsPlaced_) + gm->Kills;
    end_ = e;
    // Adds the end position even between two half-second samples, so the route reaches the place
    // where the battle ended.
    if (keepTrack_) track_.route.push_back(e.position);
    return true;
}

void BattleWatch::follow(Scene& scene) {
    // A negative count means the battle has not been looked at yet, so this block runs once.
    if (coinsPlaced_ < 0) {
        // The battle's first frame has placed the coins and woken the enemies.
        coinsPlaced_ = 0;
        for (SceneObject* c : scene.findAllWithTag("Coin"))
            if (c->isActive()) ++coinsPlaced_;
        // Called before the track test, so the callback also runs for a watch that keeps no track.
        if (onBattleStart) onBattleStart(scene);
        if (!keepTrack_) return;
        for (SceneObject* e : scene.findAllWithTag("Enemy"))
            if (standing(*e)) track_.enemyStarts.push_back(e->position());
        if (GameManager* gm = GameManager::instance.get()) {
            // Mode 2 has a list of end points of its own. Levels count from 1, so level 3 reads
            // entry 2; without an entry or object the track's zone is left as it was.
            const auto& zones = mode_ == 2 ? gm->EndPointIndustrial : gm->EndPoint;
            if (level_ >= 1 && size_t(level_) <= zones.size())
                if (SceneObject* zone = zones[size_t(level_ - 1)].get())
                    track_.zone = zone->position();
        }
    }
    if (!keepTrack_) return;
    if (battleFrames_ % kRouteFrames == 0) track_.route.push_back(playerPosition());
    if (battleFrames_ % kEnemyFrames != 0) return;
    // Enemies that fell since the last look; ones that came since (the spawner's) join.
    for (auto it = standing_.begin(); it != standing_.end();) {
        // The reference may be empty if the object has gone since the last look. The position
        // saved then marks the kill, which is why each look refreshes it for those still standing.
        SceneObject* e = it->enemy.get();
        if (e && standing(*e)) {
            it->last = e->position();
            ++it;
        } else {
            track_.kills.push_back(e ? e->position() : it->last);
            // erase() returns the next entry, so only the other branch moves the iterator on.
            it = standing_.erase(it);
        }
    }
    // Newcomers are added after the fallen are taken out. On the first look the list is empty, so
    // this pass also fills it with the starting enemies.
    for (SceneObject* e : scene.findAllWithTag("Enemy")) {
        if (!standing(*e)) continue;
        const bool known = std::any_of(standing_.begin(), standing_.end(),
                                       [&](const Standing& s) { return s.enemy.get() == e; });
        if (!known) standing_.push_back({ObjectRef(e), e->position()});
    }
}

std::string clockText(float seconds) {
    // Part seconds are dropped and negative times read as zero: 125.9 gives 2:05.
    const int whole = int(std::floor(std::max(0.0f, seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    return buf;
}

std::string resultLine(const BattleEnd& e) {
    std::ostringstream s;
    // The first coins figure is the battle's own count; the one with a plus sign is the change in
    // saved progress, and the two may differ.
    s << "result: " << e.outcome << " kills=" << e.kills << '/' << e.totalKills
      << " coins=" << e.coins << " time=" << clockText(e.time) << " cash=+" << e.cashAdded
      << " coins=+" << e.coinsAdded;
    return s.str();
}

// Joins the saved progress, the battle's result, the player's position and the frame count into
// one text and hashes it, so two runs can be compared by one short string. Changing the text's
// layout changes every hash, even for equal runs.
std::string stateHash(const BattleEnd& end, int frames) {
    std::ostringstream s;
    for (const PrefsEntry& e : PrefsStore::shared().entries()) s << e.key << '=' << e.value << ';';
    s << "|battle " << end.outcome << ' ' << end.kills << '/' << end.totalKills << ' ' << end.coins
      << ' ' << std::lround(double(end.time) * 1000) << "ms";
    s << "|player " << centimetres(end.position.x) << ',' << centimetres(end.position.y) << ','
      << centimetres(end.position.z);
    s << "|frames " << frames;
    char buf[24];
    // Padding with zeros keeps the hash at 16 digits, so it compares as plain text; 24 bytes hold
    // them and the end mark.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(s.str())));
    return buf;
}

// Returns an empty string when no level screen is active, which differs from a screen with every
// level locked: that gives "no level open".
std::string openLevels(Scene& scene) {
    LevelSelectionController* ls = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (!ls) ls = o.get<LevelSelectionController>();
    });
    if (!ls || !ls->object().isActive()) return {};
    std::string open;
    int first = -1;
    // Closes the run of open levels from first to last and adds it to the list, as "4" or "1-2".
    // Without an open run it does nothing, so several locks in a row are harmless.
    auto flush = [&](int last) {
        if (first < 0) return;
        if (!open.empty()) open += ",";
        open += first == last ? std::to_string(first)
                              : std::to_string(first) + "-" + std::to_string(last);
        first = -1;
    };
    for (size_t i = 0; i < ls->LevelsLock.size(); ++i) {
        // A lock on the page not turned to is still a lock: its own switch tells.
        const SceneObject* lock = ls->LevelsLock[i].get();
        // An entry without a lock object counts as open.
        const bool locked = lock && lock->activeSelf();
        if (!locked && first < 0) first = int(i) + 1;
        // Entry i is level i + 1, so the run ended at level i. With only entry 2 of four locked,
        // the run 1-2 closes here, a new one starts at 4, and the result is "levels 1-2,4 open".
        if (locked) flush(int(i));
    }
    // A run that reaches the last level meets no lock to close it, so it is closed here.
    flush(int(ls->LevelsLock.size()));
    if (open.empty()) return "no level open";
    return (open.find_first_of(",-") == std::string::npos ? "level " : "levels ") + open + " open";
}

}  // namespace iron::app
