// The game without a window: a fixed frame step, the bot or a replay at the controls, a report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/battle_watch.h"
#include "app/cli.h"
#include "bot/recording.h"

namespace iron {
class Engine;
class Scene;
}  // namespace iron

namespace iron::app {

struct HeadlessGame {
    int32_t mode = 1;
    int32_t level = 1;
    int32_t vehicle = 0;
    uint64_t seed = 1;
    /// The bot plays from the menu; otherwise the run starts in the battle with nobody at
    /// the controls but someone pressing OK, unless `replay` says what was done.
    bool bot = false;
    /// The bot fights in robot form.
    bool robotFights = false;
    /// Where to write the recording of this run at its end (empty: none).
    std::string record;
    /// A recording to play back instead of the bot (its store is already in place).
    const Recording* replay = nullptr;
    /// Print the hash of the final state after the report.
    bool hash = false;
    /// Longest run in frames before the run is given up.
    int maxFrames = 60 * 60 * 20;
    /// Keep the battle's track (for the balance report).
    bool track = false;
    /// Print nothing but problems (the balance report's runs).
    bool quiet = false;
    /// Called once after the battle's first frame.
    std::function<void(Scene&)> atBattleStart;

    /// Plays `recording` back: its battle, its seed, and from the menu when it was recorded
    /// there. The recording must outlive the run.
    void replayOf(const Recording& recording) {
        mode = recording.mode;
        level = recording.level;
        vehicle = recording.vehicle;
        seed = recording.seed;
        bot = recording.fromMenu;
        replay = &recording;
    }
};

/// What a headless run did: its battle's end (none when no battle ended), its track when
/// asked for, and the frames it ran.
struct HeadlessRun {
    std::optional<BattleEnd> end;
    BattleTrack track;
    int frames = 0;
};

/// Reads the recording at `path`; on a problem returns nothing and sets `error` to
/// "the recording PATH:LINE: message".
std::optional<Recording> readRecordingFile(const std::string& path, std::string& error);
/// What a replay says when all its frames have run and no battle ended.
std::string replayWentDifferently(int frames);
/// The recorded run's starting point: its stored progress in a store of its own, in memory
/// (the player's saved progress is not touched), and its seed.
void startFromRecording(const Recording& recording);

/// The bot's game for `ironshift play` without a display: the environment, level and vehicle
/// given, else environment 1, the newest level open there (on the level screen of the loaded
/// menu) and the equipped vehicle.
HeadlessGame headlessBotGame(Engine& engine, std::optional<int32_t> mode,
                             std::optional<int32_t> level, std::optional<int32_t> vehicle);

/// Runs the game headless on `engine`, whose first scene ("MainMenuNew" for the bot,
/// "GamePlay" otherwise) is loaded, until the battle is over (and, for the bot, it is back on
/// the level screen), or a replay has played all its frames. Prints
///   result: win|time-up|destroyed kills=K/T coins=C time=M:SS cash=+X coins=+Y
/// at the end of the battle, then what the level screen shows and, with `hash`, the state's hash.
/// Returns 0, or 1 with a message when the run could not finish a battle or its progress was
/// not saved (the store could not be used, or refused the payout). Fills `run` when given,
/// whatever the outcome.
int runHeadlessGame(CommandContext& ctx, Engine& engine, const HeadlessGame& game,
                    HeadlessRun* run = nullptr);

/// What `ironshift sim` does once its command line is read and the store is in place: the
/// scene files under `assets`, the first scene, the level and vehicle checked against the
/// menu, the shortcuts that hold for this run (not for a replay, `replayed`), and the run.
int runSimGame(CommandContext& ctx, const HeadlessGame& game, const std::string& assets,
               bool replayed, HeadlessRun* run = nullptr);

/// The levels of the level screen and the vehicles of the garage, as the menu scene under
/// `assets` has them; nothing when it does not load.
struct MenuCounts {
    size_t levels = 0, vehicles = 0;
};
std::optional<MenuCounts> menuCounts(const std::string& assets);

}  // namespace iron::app
