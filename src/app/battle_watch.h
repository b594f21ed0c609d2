// BattleWatch: follows a run of the game frame by frame and tells how its battle went.
//
// The headless run and the window's replay both watch with it, so they print the same result
// line and the same hash; `ironshift balance` also keeps the track of each battle (where the
// player went, where enemies fell) for its pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/handle.h"

namespace iron {
class Engine;
class Scene;
}  // namespace iron

namespace iron::app {

/// What the end of the battle looked like.
struct BattleEnd {
    std::string outcome;  // "win", "time-up", "destroyed"
    int32_t kills = 0, totalKills = 0, coins = 0;
    /// The battle's own clock at the end, and what its countdown had left.
    float time = 0, timeLeft = 0;
    Vec3 position;
    int64_t cashAdded = 0, coinsAdded = 0;
    /// Health the player lost over the battle.
    float damageTaken = 0;
    /// Coins there were to take: those placed at the start and those destroyed enemies left.
    int32_t coinsThere = 0;
};

/// Where things were in the battle, for the pictures of the balance report.
struct BattleTrack {
    /// The player's position every half second of the battle.
    std::vector<Vec3> route;
    /// Where each destroyed enemy stood when it fell.
    std::vector<Vec3> kills;
    /// The enemies standing when the battle began.
    std::vector<Vec3> enemyStarts;
    /// The level's save zone.
    std::optional<Vec3> zone;
};

class BattleWatch {
  public:
    /// Watches a run in environment `mode` on `level` with the player's `vehicle`; keeps the
    /// track only when `track` says so.
    BattleWatch(int32_t mode, int32_t level, int32_t vehicle, bool track = false);

    /// Once after every frame. True in the frame the battle's end was first seen.
    bool afterFrame(Engine& engine);
    const std::optional<BattleEnd>& end() const { return end_; }
    const BattleTrack& track() const { return track_; }
    /// The player's position now (the active form of the vehicle watched).
    Vec3 playerPosition() const;
    /// Called once, after the battle's first frame (the level is set up, the enemies stand).
    std::function<void(Scene&)> onBattleStart;

  private:
    void follow(Scene& scene);

    int32_t mode_, level_, vehicle_;
    bool keepTrack_;
    bool inBattle_ = false;
    int battleFrames_ = 0;
    int64_t cashAtStart_ = 0, coinsAtStart_ = 0;
    float fullHealth_ = 0;
    int32_t coinsPlaced_ = -1;
    std::optional<BattleEnd> end_;
    BattleTrack track_;
    struct Standing {
        ObjectRef enemy;
        Vec3 last;
    };
    std::vector<Standing> standing_;
};

/// "result: win|time-up|destroyed kills=K/T coins=C time=M:SS cash=+X coins=+Y"
std::string resultLine(const BattleEnd& end);
/// The hash of the final state (every stored key and value, the battle's end, the frames), as
/// 16 hexadecimal digits: the same for a run and its replay.
std::string stateHash(const BattleEnd& end, int frames);
/// The levels a player sees open on the level screen: "levels 1-2 open"; empty when the level
/// screen is not up.
std::string openLevels(Scene& scene);
/// "M:SS", as the battle's reward panel shows a time.
std::string clockText(float seconds);

}  // namespace iron::app
