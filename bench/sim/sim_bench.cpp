// Headless battles on the densest level: simulated seconds a real second with the bot and
// without, heap allocations per steady frame, the worst frame, and start-up to the
// first battle frame. `make bench` runs it on one core.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "common/battle.h"
#include "common/side_by_side.h"
#include "testkit/counting_new.h"

namespace {
// With IRON_ALLOC_TRACE set, every allocation of a steady frame prints where it was made (resolve
// the addresses with addr2line -f -C -e build/bin/bench_sim).
const bool gTraceWanted = std::getenv("IRON_ALLOC_TRACE") != nullptr;

void traceAllocation() {
    iron::test::onAllocation = nullptr;  // backtrace() may allocate itself
    void* frames[24];
    int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    (void)!write(2, "----\n", 5);
    iron::test::onAllocation = &traceAllocation;
}
}  // namespace

namespace iron::bench {
namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// The monotonic clock: read without entering the kernel, unlike the thread's CPU clock,
/// whose read costs about as much as a tenth of a battle frame.
double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Frames after this many count as steady: the battle has started and everyone has moved.
constexpr int kWarmUpFrames = 120;
/// The longest battle played.
constexpr int kMostFrames = 60 * 60 * 10;

struct BattleFigures {
    double simPerReal = 0;
    double allocsMean = 0, allocsMedian = 0, zeroAllocShare = 0;
    double worstFrameMs = 0, firstFrameMs = 0;
    int worstFrame = 0;
    bool won = false;
};

// The battle's speed is its CPU time as a whole, read once before and once after. Single
// frames are timed by the monotonic clock: on a core of its own a frame's wall time is its
// CPU time plus any interruption, so the worst frame is never reported below its CPU time.
BattleFigures playBattle(bool bot) {
    BattleFigures f;
    Battle battle(bot);
    if (!battle.loaded()) return f;
    std::vector<double> allocs;
    allocs.reserve(kMostFrames);
    const double start = battle.gameSeconds();
    const double cpu0 = threadCpuSeconds();
    for (int frame = 0; frame < kMostFrames; ++frame) {
        const long a0 = test::heapAllocations.load(std::memory_order_relaxed);
        const double t0 = wallSeconds();
        if (gTraceWanted && frame >= kWarmUpFrames) test::onAllocation = &traceAllocation;
        const bool going = battle.frame();
        test::onAllocation = nullptr;
        const double took = wallSeconds() - t0;
        if (frame == 0)
            f.firstFrameMs = took * 1000;
        else if (took * 1000 > f.worstFrameMs) {
            f.worstFrameMs = took * 1000;
            f.worstFrame = frame;
        }
        if (frame >= kWarmUpFrames && going)
            allocs.push_back(double(test::heapAllocations.load(std::memory_order_relaxed) - a0));
        if (!going) break;
    }
    const double cpu = threadCpuSeconds() - cpu0;
    f.won = battle.won();
    f.simPerReal = cpu > 0 ? (battle.gameSeconds() - start) / cpu : 0;
    double sum = 0;
    int zero = 0;
    for (double a : allocs) {
        sum += a;
        zero += a == 0;
    }
    if (!allocs.empty()) {
        f.allocsMean = sum / double(allocs.size());
        f.zeroAllocShare = double(zero) / double(allocs.size());
        f.allocsMedian = spreadOf(allocs).median;
    }
    return f;
}

/// Battles played of each kind: the figures are the median battle's, as machine noise moves a
/// single battle's speed by a fifth or more.
constexpr int kBattles = 3;

/// The battle of median speed among `kBattles`; `spread` gets the speeds' spread.
BattleFigures medianBattle(bool bot, Spread& spread) {
    std::vector<BattleFigures> runs;
    std::vector<double> speeds;
    for (int i = 0; i < kBattles; ++i) {
        runs.push_back(playBattle(bot));
        speeds.push_back(runs.back().simPerReal);
    }
    spread = spreadOf(speeds);
    for (const BattleFigures& f : runs)
        if (f.simPerReal == spread.median) return f;
    return runs.front();
}

/// The figures of the median battle with their targets; `who` says who plays it.
void report(const BattleFigures& f, const Spread& speeds, const std::string& who,
            double simTarget) {
    auto& t = Targets::shared();
    t.atLeast(
        "densest battle " + who + ", simulated s per CPU s, median of " + std::to_string(kBattles),
        f.simPerReal, "x", simTarget);
    t.note("densest battle " + who + ", simulated s per CPU s, min", speeds.min, "x");
    t.note("densest battle " + who + ", simulated s per CPU s, max", speeds.max, "x");
    t.atMost("heap allocations per steady frame " + who + ", median", f.allocsMedian, "", 0);
    t.note("heap allocations per steady frame " + who + ", mean", f.allocsMean, "");
    t.note("steady frames without an allocation, " + who, f.zeroAllocShare * 100, "%");
    t.note("worst battle frame " + who + " (after the first), its number", f.worstFrame, "");
    t.note("first battle frame " + who, f.firstFrameMs, "ms");
}

void BattleWithBot(benchmark::State& state) {
    BattleFigures f;
    Spread speeds;
    for (auto _ : state) f = medianBattle(true, speeds);
    report(f, speeds, "with the bot", 1000);
    Targets::shared().atMost("worst battle frame with the bot (after the first)", f.worstFrameMs,
                             "ms", 2);
    Targets::shared().note("the bot won", f.won ? 1 : 0, "");
}
BENCHMARK(BattleWithBot)->Iterations(1)->Unit(benchmark::kSecond);

void BattleWithoutPlayer(benchmark::State& state) {
    BattleFigures f;
    Spread speeds;
    for (auto _ : state) f = medianBattle(false, speeds);
    report(f, speeds, "without a player", 2000);
    Targets::shared().note("worst battle frame without a player (after the first)", f.worstFrameMs,
                           "ms");
}
BENCHMARK(BattleWithoutPlayer)->Iterations(1)->Unit(benchmark::kSecond);

// ---- start-up: a fresh process to the end of the first battle frame

/// In the child: what `ironshift sim` does up to the first frame of the battle.
int firstBattleFrame(const char* prefsFile) {
    app::registerAllComponents();
    PrefsStore::setShared(PrefsStore::openOrInMemory(prefsFile));
    Random::shared().seed(1);
    Engine engine;
    auto files = installSceneFiles(IRON_ASSETS_DIR, engine);
    app::writeBattleChoice(kDensestMode, kDensestLevel, 0);
    if (!engine.loadNow("GamePlay")) return 1;
    engine.frame();
    return 0;
}

void StartUp(benchmark::State& state) {
    std::vector<double> ms;
    std::string dir =
        (std::filesystem::temp_directory_path() / "ironshift-startup-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string prefs = dir + "/prefs.sqlite3";
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            std::filesystem::remove(prefs);
            std::string self = "/proc/self/exe", flag = "--first-battle-frame";
            char* argv[] = {self.data(), flag.data(), const_cast<char*>(prefs.c_str()), nullptr};
            auto t0 = Clock::now();
            pid_t pid = 0;
            if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) break;
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("the start-up run failed");
                break;
            }
            ms.push_back(secondsSince(t0) * 1000);
        }
    }
    std::filesystem::remove_all(dir);
    if (ms.empty()) return;
    Spread s = spreadOf(ms);
    Targets::shared().atMost("start-up to the first battle frame, median of 7", s.median, "ms",
                             150);
    Targets::shared().note("start-up to the first battle frame, min", s.min, "ms");
}
BENCHMARK(StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-battle-frame") == 0)
        return iron::bench::firstBattleFrame(argv[2]);
    return iron::bench::runWithTargets(argc, argv);
}
