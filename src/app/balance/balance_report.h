// The balance report: what the matrix of runs says, as a Markdown page, a CSV table and pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/balance_runs.h"

namespace iron::app {

class RasterFont;

/// The matrix the report covers.
struct BalanceMatrix {
    std::vector<int32_t> modes, levels, vehicles, seeds;
    /// The bot fights in robot form.
    bool robot = false;
};

/// "desert", "industrial", "snow" (environments 1 to 3), for file names; "Desert", … for titles.
std::string environmentName(int32_t mode);
std::string environmentTitle(int32_t mode);

/// The median of `values` (the mean of the middle two for an even count); nothing when empty.
std::optional<float> median(std::vector<float> values);

/// One cell of the report's tables: the runs of the bot with one vehicle on one level.
struct CellSummary {
    int runs = 0, wins = 0;
    std::optional<float> margin, kills, totalKills, damage, coins, coinsThere;
    /// The median margin does not fall from the level before (or there is no win at all).
    bool flagged = false;
    std::string why;
};
/// The cells of one environment, by level then vehicle, flags set.
std::vector<std::vector<CellSummary>> summarise(const BalanceMatrix& matrix,
                                                const std::vector<BalanceResult>& results,
                                                int32_t mode);

/// Writes DIR/report.md and DIR/results.csv; false with `error` when a file cannot be written.
bool writeReportFiles(const std::string& dir, const BalanceMatrix& matrix,
                      const std::vector<BalanceResult>& results, std::string& error);

/// Writes DIR/map-<environment>-<level>.png for every level of the matrix and
/// DIR/margins-<environment>.png for every environment; adds the file names to `written`.
bool writePictures(const std::string& dir, const BalanceMatrix& matrix,
                   const std::vector<BalanceResult>& results, const RasterFont& font,
                   std::vector<std::string>& written, std::string& error);

}  // namespace iron::app
