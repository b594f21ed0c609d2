// Side-by-side timing: two pieces of work timed alternately in one process, and every figure
// printed with its target after the benchmark table.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ratio_reporter.h"

namespace iron::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

/// The spread of a figure measured several times.
struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return s;
}

/// How two pieces of work are timed against each other.
///
/// A round times each side `takes` times, alternating which goes first, and keeps each side's
/// fastest take: whatever the machine does meanwhile (another process on the core, an
/// interrupt) only ever adds time, so the fastest take is the work itself. The round's ratio
/// is the one fastest take over the other; the spread over the rounds is what is reported.
struct SideBySide {
    int rounds = 21;
    int takes = 1;
    /// Calls in one take: enough that a take lasts well over the clock's own cost.
    int batch = 1;
    /// One untimed call before each take, so that neither side is timed on caches the other
    /// has just filled with its own data. Off for work that is long next to any cache.
    bool warm = false;
    /// Settles the heap after each take. The heap leaves part of freeing (merging the blocks
    /// let go) to whatever asks it for memory next, which would be the other side; for work
    /// that makes and drops a lot, that is done between the takes instead.
    bool settleHeap = false;
};

namespace detail {
/// Runs `batch` calls of `f`, timed. What the calls return is dropped only after the time is
/// taken, so a side that builds something is not charged for tearing it down. With
/// `settleHeap` the heap is settled after the take (see SideBySide).
template <class F>
double timeBatch(int batch, F& f, bool settleHeap = false) {
    using Result = decltype(f());
    double seconds;
    if constexpr (std::is_void_v<Result>) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) f();
        seconds = secondsSince(t0);
    } else {
        std::vector<Result> kept;
        kept.reserve(size_t(batch));
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) kept.push_back(f());
        seconds = secondsSince(t0);
    }
    if (settleHeap) malloc_trim(0);
    return seconds;
}
}  // namespace detail

/// Times `a` and `b` side by side as `how` says. The spread of the rounds' ratios of a's time
/// over b's; `aSeconds` and `bSeconds` get the total times of all takes.
template <class A, class B>
Spread timeSideBySide(const SideBySide& how, A&& a, B&& b, double* aSeconds = nullptr,
                      double* bSeconds = nullptr) {
    std::vector<double> ratios;
    double ta = 0, tb = 0;
    int order = 0;
    for (int r = 0; r < how.rounds; ++r) {
        double bestA = 0, bestB = 0;
        for (int take = 0; take < how.takes; ++take, ++order) {
            for (int half = 0; half < 2; ++half) {
                const bool timeA = (order % 2 == 0) == (half == 0);
                double d;
                if (timeA) {
                    if (how.warm) a();
                    d = detail::timeBatch(how.batch, a, how.settleHeap);
                    ta += d;
                    bestA = take == 0 ? d : std::min(bestA, d);
                } else {
                    if (how.warm) b();
                    d = detail::timeBatch(how.batch, b, how.settleHeap);
                    tb += d;
                    bestB = take == 0 ? d : std::min(bestB, d);
                }
            }
        }
        if (bestB > 0) ratios.push_back(bestA / bestB);
    }
    if (aSeconds) *aSeconds = ta;
    if (bSeconds) *bSeconds = tb;
    return spreadOf(std::move(ratios));
}

/// Times `a` and `b` alternately, `rounds` rounds of `batch` calls each, one take of each side
/// a round, the order swapped every round.
template <class A, class B>
Spread timeSideBySide(int rounds, int batch, A&& a, B&& b, double* aSeconds = nullptr,
                      double* bSeconds = nullptr) {
    return timeSideBySide(SideBySide{rounds, 1, batch, false, false}, a, b, aSeconds, bSeconds);
}

/// The figures a benchmark binary measured, each with its target, printed after its table.
class Targets {
  public:
    static Targets& shared() {
        static Targets t;
        return t;
    }
    /// A ratio of two times measured side by side; the median decides.
    void ratio(const std::string& what, Spread r, double atMost) {
        char text[256];
        std::snprintf(text, sizeof text, "%-62s min %6.2fx  median %6.2fx   target at most %.2fx%s",
                      what.c_str(), r.min, r.median, atMost,
                      r.median <= atMost ? "" : "   ABOVE TARGET");
        lines_.push_back(text);
    }
    /// A figure that must stay at or under its target.
    void atMost(const std::string& what, double value, const char* unit, double target) {
        add(what, value, unit, "at most", target, value <= target);
    }
    /// A figure that must reach its target.
    void atLeast(const std::string& what, double value, const char* unit, double target) {
        add(what, value, unit, "at least", target, value >= target);
    }
    /// A figure shown for information, with no target.
    void note(const std::string& what, double value, const char* unit) {
        char text[256];
        std::snprintf(text, sizeof text, "%-62s %10.2f %s", what.c_str(), value, unit);
        lines_.push_back(text);
    }
    void print(std::ostream& out) const {
        if (lines_.empty()) return;
        out << "\nfigures and targets:\n";
        for (const auto& l : lines_) out << "  " << l << "\n";
    }

  private:
    void add(const std::string& what, double value, const char* unit, const char* how,
             double target, bool met) {
        char text[256];
        std::snprintf(text, sizeof text, "%-62s %10.2f %-10s target %s %g%s", what.c_str(), value,
                      unit, how, target, met ? "" : "   MISSED");
        lines_.push_back(text);
    }
    std::vector<std::string> lines_;
};

/// Runs the benchmarks named on the command line, then prints the figures and their targets.
inline int runWithTargets(int argc, char** argv) {
    RatioReporter reporter(
        [](std::ostream& out, const RatioReporter&) { Targets::shared().print(out); });
    return runBenchmarks(argc, argv, reporter);
}

}  // namespace iron::bench
