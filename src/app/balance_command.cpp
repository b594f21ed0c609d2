// `ironshift balance`: the bot over a matrix of environments, levels, vehicles and seeds, and a
// report of how the levels play.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "app/balance/balance_report.h"
#include "app/balance/balance_runs.h"
#include "app/balance/raster.h"
#include "app/commands.h"
#include "app/game_setup.h"
#include "app/option_reader.h"
#include "platform/render/font_atlas.h"

namespace iron::app {

namespace {

/// More runs than this is a typing mistake, not a report.
constexpr size_t kMostRuns = 20000;

// An unset list means everything the menu offers, which is known only after the survey, so
// balanceCommand fills it in. Seeds need no survey and get their default in parse().
struct BalanceOptions {
    std::optional<std::vector<int32_t>> modes, levels, vehicles;
    std::vector<int32_t> seeds;
    bool robot = false;
    std::optional<int32_t> jobs;
    std::string out = "balance-report";
    std::string assets;
};

/// "1-3", "2", "1,3-4": whole numbers from `lo` to `hi`, in order, each once.
std::string readRange(OptionReader& r, std::vector<int32_t>& into, int32_t lo, int32_t hi) {
    const std::string option = r.word();
    std::string text;
    if (std::string problem = r.text(text, "a range such as 1-3"); !problem.empty()) return problem;
    // The set sorts and drops repeats, so "3,1-2,2" becomes 1, 2, 3. balanceCommand counts on that
    // order when it takes back() as the largest value.
    std::set<int32_t> values;
    size_t start = 0;
    // The test is <= so that an empty text, or the empty piece after a last comma, still goes
    // through the number check instead of being skipped. The final piece sets start to size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        // The search starts at the second character, so a leading minus is part of the number:
        // "-2" is one value, while "2-4" splits into 2 and 4.
        const size_t dash = part.find('-', 1);
        const auto a = parseInt32(part.substr(0, dash));
        const auto b = dash == std::string::npos ? a : parseInt32(part.substr(dash + 1));
        if (!a || !b || *a > *b)
            return option + " takes numbers or ranges such as 1-3 or 1,3, not '" + text + "'";
        if (*a < lo || *b > hi)
            return option + " " + text + ": from " + std::to_string(lo) + " to " +
                   std::to_string(hi) + " here";
        // Both ends are within lo and hi by now, and no caller passes a lo below 0, so the
        // difference cannot overflow. The check stops a huge range such as 0-2147483647 before it
        // fills the set.
        if (size_t(*b - *a) >= kMostRuns) return option + " " + text + ": too many";
        // The counter is 64-bit because a range may end at 2147483647, where a 32-bit one would
        // overflow on its last step.
        for (int64_t v = *a; v <= *b; ++v) values.insert(int32_t(v));
        start = comma + 1;
    }
    into.assign(values.begin(), values.end());
    return {};
}

// Stops at the first problem and returns its text; empty means success. A list option given twice
// keeps the later list, since each reading replaces the one before.
std::string parse(const std::vector<std::string>& args, BalanceOptions& o) {
    OptionReader r(args);
    while (r.next()) {
        const std::string& a = r.word();
        std::string problem;
        std::vector<int32_t> values;
        if (a == "--modes") {
            problem = readRange(r, values, 1, 3);
            o.modes = values;
        } else if (a == "--levels") {
            problem = readRange(r, values, 1, 1000);
            o.levels = values;
        } else if (a == "--vehicles") {
            problem = readRange(r, values, 0, 1000);
            o.vehicles = values;
        } else if (a == "--seeds") {
            problem = readRange(r, o.seeds, 0, 2147483647);
        } else if (a == "--robot") {
            o.robot = true;
        } else if (a == "--jobs") {
            problem = r.number(o.jobs, 1, 1024);
        } else if (a == "--out") {
            problem = r.text(o.out, "a folder");
        } else if (a == "--assets") {
            problem = r.text(o.assets, "a folder");
        } else {
            problem = "balance does not know '" + a + "'";
        }
        if (!problem.empty()) return problem;
    }
    // A range that reads without a problem holds at least one value, so empty here means --seeds
    // was not given; seeds 1 to 10 are used.
    if (o.seeds.empty())
        for (int32_t s = 1; s <= 10; ++s) o.seeds.push_back(s);
    return {};
}

// Levels count from 1 and vehicles from 0: upTo(1, 3) is 1, 2, 3 and upTo(0, 3) is 0, 1, 2.
std::vector<int32_t> upTo(int32_t first, size_t count) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(first + int32_t(i));
    return out;
}

/// "[#####.....] 12/40 runs" over itself on a terminal.
void showProgress(std::ostream& err, size_t done, size_t total) {
    constexpr int kWidth = 30;
    // 12 of 40 runs fill 12 * 30 / 40 = 9 of the 30 places. With no runs at all the bar is full,
    // which also avoids dividing by zero.
    const int filled = total ? int(done * kWidth / total) : kWidth;
    // The carriage return redraws the same line; the newline comes only with the last run, so
    // later output starts on a line of its own.
    err << "\rbalance: [" << std::string(size_t(filled), '#')
        << std::string(size_t(kWidth - filled), '.') << "] " << done << '/' << total << " runs"
        << (done == total ? "\n" : "") << std::flush;
}

}  // namespace

// Options, the menu's counts, the matrix size and the output folder are all checked before the
// first battle, so that a mistake shows at once and not after a long series of runs.
int balanceCommand(CommandContext& ctx) {
    BalanceOptions o;
    if (std::string problem = parse(ctx.args, o); !problem.empty()) return usageError(ctx, problem);
    if (!ctx.prefsPath.empty())
        return usageError(ctx,
                          "each run of the report has progress of its own, in memory; "
                          "leave out --prefs");
    const std::string assets = assetsFolder(ctx, o.assets);
    if (assets.empty()) return kExitFailure;

    // What the game ships: the level screen's levels and the garage's vehicles.
    const std::optional<MenuCounts> counts = surveyMenu(assets);
    if (!counts) return failure(ctx, "cannot read the menu scene's levels and vehicles");
    BalanceMatrix matrix;
    matrix.modes = o.modes.value_or(std::vector<int32_t>{1, 2, 3});
    matrix.levels = o.levels.value_or(upTo(1, counts->levels));
    matrix.vehicles = o.vehicles.value_or(upTo(0, counts->vehicles));
    matrix.seeds = o.seeds;
    matrix.robot = o.robot;
    // Levels count from 1, so the number of levels is itself allowed: with 5 levels, 5 passes and
    // 6 is refused.
    if (!matrix.levels.empty() && size_t(matrix.levels.back()) > counts->levels)
        return usageError(
            ctx, "--levels: the level screen has " + std::to_string(counts->levels) + " levels");
    // Vehicles count from 0, so the count itself is already too high: with 5 vehicles, 4 passes
    // and 5 is refused.
    if (!matrix.vehicles.empty() && size_t(matrix.vehicles.back()) >= counts->vehicles)
        return usageError(ctx, "--vehicles: the garage has " + std::to_string(counts->vehicles) +
                                   " vehicles, 0 to " + std::to_string(counts->vehicles - 1));
    // A list is empty here only when it was left to the menu and the menu had none. The front()
    // calls below need at least one vehicle.
    if (matrix.levels.empty() || matrix.vehicles.empty())
        return failure(ctx, "the menu scene has no levels or no vehicles to play");

    std::vector<BalanceJob> jobs;
    for (int32_t mode : matrix.modes)
        for (int32_t level : matrix.levels) {
            // Reset for each mode and level, so the first vehicle and seed of each pair also maps
            // the scenery and the other runs do not repeat the work.
            bool mapped = false;
            for (int32_t vehicle : matrix.vehicles)
                for (int32_t seed : matrix.seeds) {
                    jobs.push_back({mode, level, vehicle, seed, false, o.robot, !mapped});
                    mapped = true;
                }
            // One idle run for each mode and level, as a baseline without the bot. With 3 modes, 5
            // levels, 2 vehicles and 10 seeds that makes 15 * (20 + 1) = 315 runs.
            jobs.push_back(
                {mode, level, matrix.vehicles.front(), matrix.seeds.front(), true, false, false});
        }
    if (jobs.size() > kMostRuns)
        return usageError(ctx, "the matrix has " + std::to_string(jobs.size()) + " runs; at most " +
                                   std::to_string(kMostRuns));

    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    // The folder's presence decides, not ec, since a folder that already exists is fine. ec only
    // adds the system's reason to the message.
    if (!std::filesystem::is_directory(o.out))
        return failure(
            ctx, "cannot make the folder " + o.out + (ec ? ": " + ec.message() : std::string()));

    // hardware_concurrency() may return 0 when the count is unknown, so at least one run goes at a
    // time.
    const int parallel = o.jobs.value_or(std::max(1, int(std::thread::hardware_concurrency())));
    // The bar rewrites its line, which would clutter a log, so it needs the real standard error
    // and a terminal behind it.
    const bool terminal = &ctx.err == &std::cerr && isatty(STDERR_FILENO);
    const std::vector<BalanceResult> results =
        runBalanceJobs(jobs, parallel, assets, [&](size_t done, size_t total) {
            if (terminal) showProgress(ctx.err, done, total);
        });

    std::string error;
    // Written before the pictures, so the report and the table are already on disk if drawing
    // fails.
    if (!writeReportFiles(o.out, matrix, results, error)) return failure(ctx, error);
    RasterFont font;
    // A missing font is only a warning: text() draws nothing and measure() gives 0 without one, so
    // the charts can still be made.
    if (!font.load(render::findInterfaceFont(assets), error))
        ctx.err << "ironshift: " << error << "; the pictures have no words\n";
    std::vector<std::string> pictures;
    if (!writePictures(o.out, matrix, results, font, pictures, error)) return failure(ctx, error);

    const size_t unfinished = size_t(std::count_if(
        results.begin(), results.end(), [](const BalanceResult& r) { return !r.problem.empty(); }));
    ctx.out << "balance: " << jobs.size() << " runs; " << o.out << "/report.md, " << o.out
            << "/results.csv and " << pictures.size() << " pictures\n";
    // The files are complete by now; the failing exit code tells a script that some runs have a
    // problem noted instead of a battle's end.
    if (unfinished > 0)
        return failure(ctx, std::to_string(unfinished) +
                                " runs did not finish a battle; the report lists them");
    return kExitOk;
}

}  // namespace iron::app
