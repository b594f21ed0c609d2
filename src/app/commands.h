// The commands of `ironshift`, each in its own <name>_command.cpp; cli.cpp lists them.
#pragma once

#include "app/cli.h"

namespace iron::app {

/// `prefs list | get KEY [DEFAULT] | set KEY VALUE | path`: look at and change saved progress.
int prefsCommand(CommandContext& ctx);

/// `check [--assets DIR] [FILE|FOLDER...]`: every problem of the data files, "file: /pointer:
/// message".
int checkCommand(CommandContext& ctx);

/// `play [--mode M --level L [--vehicle V]] [--scene NAME] [--fullscreen] [--frames N --screenshot
/// FILE]`: the game in a window.
int playCommand(CommandContext& ctx);

/// `sim --mode M --level L [--vehicle V] [--seed N] [--bot] [--record FILE] [--hash]` and
/// `sim --replay FILE [--hash]`: a headless battle at a fixed frame step, with its result line.
int simCommand(CommandContext& ctx);

/// `balance [--modes R] [--levels R] [--vehicles R] [--seeds R] [--robot] [--jobs N] [--out DIR]`:
/// the bot over a matrix of battles, in parallel processes, and a report with pictures.
int balanceCommand(CommandContext& ctx);

}  // namespace iron::app
