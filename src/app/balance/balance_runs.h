// The balance report's runs: the matrix of battles, each played in a process of its own on its
// own in-memory progress, and what each one did.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/battle_watch.h"
#include "app/headless_game.h"

namespace iron::app {

/// One battle of the matrix: the bot (or, `idle`, nobody) in environment `mode` on `level`.
struct BalanceJob {
    int32_t mode = 1, level = 1, vehicle = 0, seed = 1;
    bool idle = false;
    bool robot = false;
    /// Also map the level's scenery (one run a level does).
    bool mapScenery = false;
};

/// The level's scenery seen from above: cells of `cell` metres from the corner (`origin`,
/// `origin`), `solid` where something stands.
struct SceneryMap {
    int size = 0;
    float cell = 1, origin = 0;
    std::vector<uint8_t> solid;
    bool at(int x, int z) const {
        return x >= 0 && z >= 0 && x < size && z < size &&
               solid[size_t(z) * size_t(size) + size_t(x)];
    }
};

struct BalanceResult {
    BalanceJob job;
    /// Empty when the run reached the end of a battle; else why not.
    std::string problem;
    BattleEnd end;
    BattleTrack track;
    SceneryMap scenery;
};

/// Runs every job, at most `parallel` at a time, each in a child process that plays it headless
/// with the assets under `assets`; `progress(done, total)` after each. Results come in the
/// jobs' order, whatever order the runs finish in.
std::vector<BalanceResult> runBalanceJobs(const std::vector<BalanceJob>& jobs, int parallel,
                                          const std::string& assets,
                                          const std::function<void(size_t, size_t)>& progress);

/// The level screen's levels and the garage's vehicles, read in a child process (the parent
/// keeps no game state, so its children start clean); nothing when the menu does not load.
std::optional<MenuCounts> surveyMenu(const std::string& assets);

/// The text a run's child hands back, and reading it (false when it is not such a text).
std::string resultText(const BalanceResult& result);
bool readResultText(const std::string& text, BalanceResult& result);

}  // namespace iron::app
