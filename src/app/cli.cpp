// Takes the command line apart, finds the command in the table and runs it.
#include "app/cli.h"

#include <charconv>
#include <exception>

#include "app/commands.h"

#ifndef IRON_VERSION
#error "IRON_VERSION must be set by the build"
#endif

namespace iron::app {
namespace {

// Drives both the usage text and the dispatch in runCommandLine, so a row added here appears in
// both, in this order. Each usage string is split at its newlines and every piece is indented by
// two spaces, so continuation lines carry their own padding and the last line needs no newline.
constexpr Command kCommands[] = {
    {"prefs",
     "prefs list                 every stored key and its value, one a line\n"
     "prefs get KEY [DEFAULT]    the value of KEY, or DEFAULT (0) when it was never written\n"
     "prefs set KEY VALUE        store VALUE, a 32-bit whole number, under KEY\n"
     "prefs path                 where the preferences store is",
     prefsCommand},
    {"check",
     "check [FILE...]            every problem in scene and template files (all of assets/ when "
     "none)\n"
     "check --assets DIR ...     the same, with the assets folder named",
     checkCommand},
    {"play",
     "play [--fullscreen]        the game in a window, from the main menu\n"
     "play --mode M --level L [--vehicle V]\n"
     "                           straight into a battle (environment 1-3, level, vehicle)\n"
     "play --scene NAME          any scene of assets/scenes\n"
     "play ... --frames N --screenshot FILE\n"
     "                           after N frames write a PNG of the window and stop\n"
     "play ... --frames N --frame-times\n"
     "                           after N frames print the mean and worst frame time\n"
     "play --replay FILE         a recorded run of sim, watched in the window\n"
     "play ... --window WxH [--safe-area L,T,R,B]\n"
     "                           a window of W x H points, laid out as if a phone's notch and "
     "home\n"
     "                           bar covered L, T, R, B pixels at its edges",
     playCommand},
    {"sim",
     "sim --mode M --level L [--vehicle V] [--seed N] [--bot] [--record FILE] [--hash]\n"
     "                           a headless battle at a fixed step: with --bot from the menu, "
     "played\n"
     "                           by the bot; without, nobody at the controls; prints its result\n"
     "sim ... --bot --robot      the bot fights in robot form\n"
     "sim --replay FILE [--hash] the recorded run again, from the progress it started with",
     simCommand},
};

void printUsage(std::ostream& to) {
    to << "usage: ironshift COMMAND [ARGUMENTS] [--prefs PATH]\n"
          "       ironshift --version | --help\n\ncommands:\n";
    for (const Command& command : kCommands) {
        std::string_view usage = command.usage;
        while (!usage.empty()) {
            size_t end = usage.find('\n');
            to << "  " << usage.substr(0, end) << '\n';
            // For "a\nb" the first pass prints "a" and leaves "b"; the second finds no newline,
            // prints the rest and ends the loop. Without the npos test, npos + 1 would wrap to 0
            // and the same text would print forever.
            usage = end == std::string_view::npos ? std::string_view{} : usage.substr(end + 1);
        }
    }
    to << "\noptions:\n"
          "  --prefs PATH   the preferences store to use; otherwise $IRONSHIFT_PREFS, else\n"
          "                 $XDG_DATA_HOME/ironshift/prefs.sqlite3, else\n"
          "                 ~/.local/share/ironshift/prefs.sqlite3\n"
          "  --             the words after it are arguments, even when they start with --\n";
}

/// Takes `--prefs PATH` (or `--prefs=PATH`, anywhere before `--`) out of `args`; returns an
/// error message, or empty.
std::string takeSharedOptions(const std::vector<std::string>& args, CommandContext& ctx) {
    // Kept apart from ctx.prefsPath so that a repeated option is caught even when both paths are
    // the same.
    bool prefsGiven = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Tested before anything else, so after the first "--" even "--prefs" or another "--"
        // reaches the command as a plain argument.
        if (optionsEnded) {
            ctx.args.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> value;
        if (word == "--prefs") {
            // The bound is checked before ++i steps onto the path. Whatever word follows is taken
            // as the path, even one that starts with dashes.
            if (i + 1 == args.size()) return "--prefs needs a path";
            value = args[++i];
        } else if (word.starts_with("--prefs=")) {
            value = word.substr(8);
        }
        // No value means the word is not this option. An empty value, as from "--prefs=", is a
        // different case and is refused below, because an empty prefsPath stands for "not given".
        if (!value) {
            ctx.args.push_back(word);
            continue;
        }
        if (value->empty()) return "--prefs needs a path";
        if (prefsGiven) return "--prefs is given twice";
        prefsGiven = true;
        ctx.prefsPath = *value;
    }
    return {};
}

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const Command> commands() {
    return kCommands;
}

int usageError(CommandContext& ctx, std::string_view message) {
    ctx.err << "ironshift: " << message << "\n\n";
    printUsage(ctx.err);
    return kExitUsage;
}

int failure(CommandContext& ctx, std::string_view message) {
    ctx.err << "ironshift: " << message << '\n';
    return kExitFailure;
}

std::optional<int32_t> parseInt32(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12abc" parses as 12 without an error but stops at 'a', so the end has to be compared too;
    // 2147483648 consumes every digit and is caught by the error code.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::filesystem::path prefsPathFor(const CommandContext& ctx) {
    // Relies on takeSharedOptions having filled ctx.prefsPath, which runCommandLine does before
    // any command runs.
    return resolvePrefsPath(ctx.prefsPath, ctx.getEnv);
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const EnvLookup& getEnv, const std::string& argv0) {
    CommandContext ctx{{}, {}, out, err, getEnv, argv0};
    // Runs before the command is looked up, so "--prefs P sim" still leaves "sim" as the first
    // word.
    if (std::string problem = takeSharedOptions(args, ctx); !problem.empty())
        return usageError(ctx, problem);
    if (ctx.args.empty()) return usageError(ctx, "no command given");
    const std::string name = ctx.args.front();
    // Matched only as the first remaining word; in "sim --version" the option is passed on to sim.
    if (name == "--version") {
        out << "ironshift " << IRON_VERSION << '\n';
        return kExitOk;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(out);
        return kExitOk;
    }
    for (const Command& command : kCommands) {
        if (command.name != name) continue;
        // Commands expect only the words after their own name.
        ctx.args.erase(ctx.args.begin());
        // An exception leaving a command becomes a message and kExitFailure; bad usage gets
        // kExitUsage only when the command returns it itself.
        try {
            return command.run(ctx);
        } catch (const std::exception& e) {
            return failure(ctx, e.what());
        } catch (...) {
            return failure(ctx, "the command failed for an unknown reason");
        }
    }
    return usageError(ctx, "unknown command '" + name + "'");
}

}  // namespace iron::app
