// Start-up shared by every command that runs the game: components, assets, saved progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/cli.h"

namespace iron {
class Engine;
class SceneFiles;
}  // namespace iron

namespace iron::app {

/// Registers the component types of every module, platform and game. Safe to call twice.
void registerAllComponents();

/// Opens the player's preferences store (or `--prefs`) as the shared one. When it cannot be
/// opened the game goes on with an in-memory store and says so.
void openSharedPrefs(const CommandContext& ctx);

/// The assets folder for `--assets DIR` (empty: found next to the program or in the source
/// tree); empty with a message on `ctx.err` when there is none.
std::string assetsFolder(CommandContext& ctx, const std::string& overrideDir);

/// Writes, in one commit, the keys the menu would have written before a battle: environment,
/// level and (when given) vehicle.
void writeBattleChoice(int32_t mode, int32_t level, std::optional<int32_t> vehicle);

/// Makes the engine read scenes from `assets`.
std::shared_ptr<SceneFiles> useSceneFiles(Engine& engine, const std::string& assets);

}  // namespace iron::app
