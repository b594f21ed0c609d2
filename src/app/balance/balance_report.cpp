// The balance report's tables: medians per level and vehicle, flags, the idle player, the CSV.
#include "app/balance/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace iron::app {

namespace {

// Turns the raw list of runs into the report's page and CSV table. summarise groups the bot's runs
// by level and vehicle, takes medians and then compares levels to set the flags. writeReportFiles
// calls it for each environment, formats the cells with the small text helpers here, and gathers
// flags and problems on the way to print them after the tables. The idle runs stay out of the
// cells and are looked up separately. Both texts are complete in memory before a file is opened.
std::string fixed(float v, int decimals = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

/// A median: whole when it is, else with one decimal; "-" when there is none.
std::string orDash(const std::optional<float>& v) {
    if (!v) return "-";
    // A difference below 0.01 counts as whole: 12.004 reads "12" and 12.5 reads "12.5".
    return fixed(*v, std::fabs(*v - std::round(*v)) < 0.01f ? 0 : 1);
}

std::string clockOrDash(const std::optional<float>& v) {
    return v ? clockText(*v) : "-";
}

/// "1-3", "1,3", "0": a list of whole numbers as short as it reads.
std::string rangeText(const std::vector<int32_t>& values) {
    std::string out;
    for (size_t i = 0; i < values.size();) {
        // i marks the start of a run of consecutive numbers and j its end. {1, 2, 3, 5} gives
        // "1-3,5". The list is taken in its own order, so {3, 1} stays "3,1".
        size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(values[i]);
        if (j > i) out += "-" + std::to_string(values[j]);
        // Continues after the whole run, not at i + 1, or its members would be listed again.
        i = j + 1;
    }
    return out;
}

// Gives the first idle run of the level, whatever its seed, or null. The pointer refers into
// `results`.
const BalanceResult* idleRun(const std::vector<BalanceResult>& results, int32_t mode,
                             int32_t level) {
    for (const BalanceResult& r : results)
        if (r.job.idle && r.job.mode == mode && r.job.level == level) return &r;
    return nullptr;
}

std::string idleText(const BalanceResult* r) {
    if (!r) return "-";
    // A problem replaces the battle's figures, even when the run has an end as well.
    if (!r->problem.empty()) return "no result: " + r->problem;
    const BattleEnd& e = r->end;
    std::string text = e.outcome + " at " + clockText(e.time);
    // A destroyed player always gets the damage figure; for other outcomes it appears only when
    // above zero.
    if (e.outcome == "destroyed" || e.damageTaken > 0)
        text += ", damage taken " + fixed(e.damageTaken);
    return text;
}

}  // namespace

std::string environmentName(int32_t mode) {
    static const char* const kNames[] = {"desert", "industrial", "snow"};
    // The range is checked before the table is read; mode 7 becomes "environment7".
    return mode >= 1 && mode <= 3 ? kNames[mode - 1] : "environment" + std::to_string(mode);
}

std::string environmentTitle(int32_t mode) {
    std::string name = environmentName(mode);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Takes its own copy because sorting reorders the values.
std::optional<float> median(std::vector<float> values) {
    // Must come before the indexing below: with n at 0, n / 2 - 1 would wrap around.
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // {10, 40, 20, 30} sorts to 10, 20, 30, 40 and gives (20 + 30) / 2 = 25.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<std::vector<CellSummary>> summarise(const BalanceMatrix& matrix,
                                                const std::vector<BalanceResult>& results,
                                                int32_t mode) {
    // Each pair of level and vehicle has a cell from the start, so callers can index by position
    // even where no run exists; such a cell keeps zero runs and empty medians.
    std::vector<std::vector<CellSummary>> cells(matrix.levels.size(),
                                                std::vector<CellSummary>(matrix.vehicles.size()));
    for (size_t li = 0; li < matrix.levels.size(); ++li)
        for (size_t vi = 0; vi < matrix.vehicles.size(); ++vi) {
            CellSummary& c = cells[li][vi];
            std::vector<float> margins, kills, totals, damage, coins, there;
            for (const BalanceResult& r : results) {
                // The seed is not compared, which is what brings the runs of different seeds
                // together in one cell.
                if (r.job.idle || r.job.mode != mode || r.job.level != matrix.levels[li] ||
                    r.job.vehicle != matrix.vehicles[vi])
                    continue;
                // Counted before the check below, so a run that gave no battle end still shows in
                // the total: two wins and one such run read "2/3".
                ++c.runs;
                // A run with a problem and an outcome is kept; one without an outcome would add
                // zeros to the medians.
                if (!r.problem.empty() && r.end.outcome.empty()) continue;
                const BattleEnd& e = r.end;
                // Time left counts for wins alone, while the other medians take in lost battles
                // too.
                if (e.outcome == "win") {
                    ++c.wins;
                    margins.push_back(e.timeLeft);
                }
                kills.push_back(float(e.kills));
                totals.push_back(float(e.totalKills));
                damage.push_back(e.damageTaken);
                coins.push_back(float(e.coins));
                there.push_back(float(e.coinsThere));
            }
            // Without a win the list is empty and so is the margin, which the loop below reads as
            // "never won".
            c.margin = median(margins);
            c.kills = median(kills);
            c.totalKills = median(totals);
            c.damage = median(damage);
            c.coins = median(coins);
            c.coinsThere = median(there);
        }
    // A harder level leaves a player less time: a margin that does not fall is flagged.
    for (size_t vi = 0; vi < matrix.vehicles.size(); ++vi) {
        // Starts empty for each vehicle, so its first level with a win has nothing to be compared
        // with.
        std::optional<float> before;
        int32_t beforeLevel = 0;
        for (size_t li = 0; li < matrix.levels.size(); ++li) {
            CellSummary& c = cells[li][vi];
            // A level without runs is passed over and leaves `before` alone, so level 3 may be
            // compared with level 1. The comparison follows the order of matrix.levels.
            if (c.runs == 0) continue;
            if (!c.margin) {
                c.flagged = true;
                c.why = "never won";
            } else if (before && *c.margin >= *before) {
                c.flagged = true;
                c.why = "margin " + clockText(*c.margin) + " is not below level " +
                        std::to_string(beforeLevel) + "'s " + clockText(*before);
            }
            if (c.margin) {
                // A flagged margin also becomes the next yardstick. Medians of 60, 80 and 70 s
                // flag the second level but not the third, as 70 is below 80. A level never won
                // keeps the older value.
                before = c.margin;
                beforeLevel = matrix.levels[li];
            }
        }
    }
    return cells;
}

bool writeReportFiles(const std::string& dir, const BalanceMatrix& matrix,
                      const std::vector<BalanceResult>& results, std::string& error) {
    std::ostringstream md;
    md << "# Balance report\n\n"
       << "The bot played environments " << rangeText(matrix.modes) << ", levels "
       << rangeText(matrix.levels) << ", vehicles " << rangeText(matrix.vehicles) << ", seeds "
       << rangeText(matrix.seeds) << ", fighting in " << (matrix.robot ? "robot" : "tank")
       << " form: "
       << std::count_if(results.begin(), results.end(),
                        [](const BalanceResult& r) { return !r.job.idle; })
       << " battles, each from the menu on progress of its own. Margin: the countdown left at a "
          "win. Each cell gives the median over the seeds; damage is the health lost of 1000. "
          "The idle player is nobody at the controls (seed "
       << (matrix.seeds.empty() ? 1 : matrix.seeds.front()) << ").\n";
    // Filled across the environments and printed once after the last table.
    std::vector<std::string> flags, problems;
    for (int32_t mode : matrix.modes) {
        const auto cells = summarise(matrix, results, mode);
        md << "\n## " << environmentTitle(mode) << "\n\n"
           << "| level | vehicle | wins | margin | kills | damage taken | coins |\n"
           << "|---|---|---|---|---|---|---|\n";
        for (size_t li = 0; li < matrix.levels.size(); ++li)
            for (size_t vi = 0; vi < matrix.vehicles.size(); ++vi) {
                const CellSummary& c = cells[li][vi];
                md << "| " << matrix.levels[li] << " | " << matrix.vehicles[vi] << " | " << c.wins
                   << "/" << c.runs << " | " << clockOrDash(c.margin)
                   << (c.flagged ? " (flagged)" : "") << " | " << orDash(c.kills) << "/"
                   << orDash(c.totalKills) << " | " << orDash(c.damage) << " | " << orDash(c.coins)
                   << " of " << orDash(c.coinsThere) << " |\n";
                if (c.flagged)
                    flags.push_back(environmentTitle(mode) + " level " +
                                    std::to_string(matrix.levels[li]) + ", vehicle " +
                                    std::to_string(matrix.vehicles[vi]) + ": " + c.why);
            }
        md << "\n| level | idle player |\n|---|---|\n";
        // A level without an idle run still gets its row, with "-".
        for (int32_t level : matrix.levels)
            md << "| " << level << " | " << idleText(idleRun(results, mode, level)) << " |\n";
        md << "\nPictures: ";
        for (int32_t level : matrix.levels)
            md << "[level " << level << "](map-" << environmentName(mode) << "-" << level
               << ".png), ";
        // The links are bare file names, so they work while the page and the pictures share a
        // folder. The names must equal those built by mapPicture and marginChart.
        md << "[margins](margins-" << environmentName(mode) << ".png).\n";
    }
    // Goes over all results, not the cells, so the idle runs' problems are listed too.
    for (const BalanceResult& r : results)
        if (!r.problem.empty())
            problems.push_back(environmentTitle(r.job.mode) + " level " +
                               std::to_string(r.job.level) +
                               (r.job.idle ? ", idle player"
                                           : ", vehicle " + std::to_string(r.job.vehicle) +
                                                 ", seed " + std::to_string(r.job.seed)) +
                               ": " + r.problem);
    md << "\n## Flagged\n\n";
    if (flags.empty()) md << "No level: every margin falls with the level number.\n";
    for (const std::string& f : flags) md << "- " << f << "\n";
    if (!problems.empty()) {
        md << "\n## Runs that did not finish a battle\n\n";
        for (const std::string& p : problems) md << "- " << p << "\n";
    }

    std::ostringstream csv;
    csv << "environment,mode,level,player,vehicle,seed,form,outcome,kills,total_kills,coins,"
           "coins_there,time_s,time_left_s,damage_taken,cash_added,coins_added,problem\n";
    // One row a run, in the order of `results`. Runs without a battle end keep their row, with the
    // outcome "none".
    for (const BalanceResult& r : results) {
        const BattleEnd& e = r.end;
        std::string problem = r.problem;
        // The problem is the one quoted field, as its text may hold commas. A double quote inside
        // would end the field early, so it becomes a single one.
        std::replace(problem.begin(), problem.end(), '"', '\'');
        csv << environmentName(r.job.mode) << ',' << r.job.mode << ',' << r.job.level << ','
            << (r.job.idle ? "idle" : "bot") << ',' << r.job.vehicle << ',' << r.job.seed << ','
            << (r.job.idle    ? "-"
                : r.job.robot ? "robot"
                              : "tank")
            << ',' << (e.outcome.empty() ? "none" : e.outcome) << ',' << e.kills << ','
            << e.totalKills << ',' << e.coins << ',' << e.coinsThere << ',' << fixed(e.time, 2)
            << ',' << fixed(e.timeLeft, 2) << ',' << fixed(e.damageTaken) << ',' << e.cashAdded
            << ',' << e.coinsAdded << ",\"" << problem << "\"\n";
    }

    for (const auto& [name, text] : {std::pair{std::string("report.md"), md.str()},
                                     std::pair{std::string("results.csv"), csv.str()}}) {
        const std::string path = dir + "/" + name;
        // An earlier report in the folder is replaced, not extended.
        std::ofstream out(path, std::ios::trunc);
        out << text;
        // Closing first pushes out the buffered text, so a full disk shows in the test below and
        // not after it.
        out.close();
        if (!out) {
            error = "cannot write " + path;
            // When results.csv is the one that fails, the new report.md is already in place.
            return false;
        }
    }
    return true;
}

}  // namespace iron::app
