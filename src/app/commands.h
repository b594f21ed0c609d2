// The commands of `ironshift`, each in its own <name>_command.cpp; cli.cpp lists them.
#pragma once

#include "app/cli.h"

namespace iron::app {

/// `prefs list | get KEY [DEFAULT] | set KEY VALUE | path`: look at and change saved progress.
int prefsCommand(CommandContext& ctx);

/// `check [--assets DIR] [FILE|FOLDER...]`: every problem of the data files, "file: /pointer: message".
int checkCommand(CommandContext& ctx);

/// `play`: the game in a window. Not built yet; says so and fails.
int playCommand(CommandContext& ctx);

}  // namespace iron::app
