// The game without a window: a fixed frame step, the bot or a replay at the controls, a report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/cli.h"
#include "bot/recording.h"

namespace iron {
class Engine;
}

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
};

/// Reads the recording at `path`; on a problem returns nothing and sets `error` to
/// "the recording PATH:LINE: message".
std::optional<Recording> readRecordingFile(const std::string& path, std::string& error);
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
/// not saved (the store could not be used, or refused the payout).
int runHeadlessGame(CommandContext& ctx, Engine& engine, const HeadlessGame& game);

}  // namespace iron::app
