// RatioReporter: a benchmark run's console table, then lines comparing one run's time with another's.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace iron::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// `print` runs once after the table; it reads ratios of the runs' times with `ratio`.
    using Printer = std::function<void(std::ostream& out, const RatioReporter& runs)>;

    /// Times are real time per iteration, or CPU time with `cpuTime`. Colours only on a
    /// terminal, so logs of `make bench` stay plain text.
    explicit RatioReporter(Printer print, bool cpuTime = false)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None), print_(std::move(print)), cpuTime_(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                times_[run.benchmark_name()] = cpuTime_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        print_(GetOutputStream(), *this);
    }

    /// The time of run `a` over that of run `b`; nothing when either did not run.
    std::optional<double> ratio(const std::string& a, const std::string& b) const {
        auto ta = times_.find(a), tb = times_.find(b);
        if (ta == times_.end() || tb == times_.end() || tb->second <= 0) return std::nullopt;
        return ta->second / tb->second;
    }

private:
    Printer print_;
    bool cpuTime_;
    std::map<std::string, double> times_;
};

/// Runs the benchmarks named on the command line through `reporter`; the program's exit status.
inline int runBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace iron::bench
