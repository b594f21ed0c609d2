// The command line of `ironshift`: the table of commands, the options every command shares,
// and the helpers commands use to report bad usage.
//
// Adding a command: write `<name>_command.cpp` with an `int <name>Command(CommandContext&)`,
// declare it in commands.h and add a row to the table in cli.cpp. The usage text is built
// from the table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs.h"

namespace iron::app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the command could not do its work
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

/// What a command gets: its words and the shared options, already taken apart.
struct CommandContext {
    /// The words after the command's name, without `--prefs PATH` and without `--`.
    std::vector<std::string> args;
    /// The value of `--prefs`; empty when not given.
    std::string prefsPath;
    std::ostream& out;
    std::ostream& err;
    EnvLookup getEnv;
    /// The program's own path as started (finds assets/ next to it); may be empty.
    std::string argv0;
};

using CommandFunction = int (*)(CommandContext&);

struct Command {
    std::string_view name;
    /// Lines of the usage text, "FORMS  what it does", one form a line.
    std::string_view usage;
    CommandFunction run;
};

/// Every command, in the order the usage text lists them.
std::span<const Command> commands();

/// Runs the command line `args` (without the program name) and returns the exit status.
/// Never throws: a failure is a message on `err` and a non-zero status.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const EnvLookup& getEnv, const std::string& argv0 = {});

/// Prints "ironshift: <message>" and the usage text to `ctx.err`; returns kExitUsage.
int usageError(CommandContext& ctx, std::string_view message);

/// Prints "ironshift: <message>" to `ctx.err`; returns kExitFailure.
int failure(CommandContext& ctx, std::string_view message);

/// A whole decimal number that fits 32 bits, with an optional '-', and nothing else around it
/// ("12abc", "", "3.5", " 7" and 2147483648 are refused).
std::optional<int32_t> parseInt32(std::string_view text);

/// The preferences file this command line names: `--prefs`, else the environment's default.
/// Empty when there is none (no HOME).
std::filesystem::path prefsPathFor(const CommandContext& ctx);

}  // namespace iron::app
