// Reading recordings that start from a large store: the time per line stays the same as the
// number of stored keys grows tenfold (a reader that compared every key with every other would
// take ten times longer per line). The ratio, of processor times, is printed after the table.
#include <benchmark/benchmark.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "bot/recording.h"
#include "common/ratio_reporter.h"

namespace {

std::string recordingWithKeys(int keys) {
    std::string text = "ironshift-recording 1\nrun mode 1 level 1 vehicle 0 seed 1 from menu\n";
    for (int i = 0; i < keys; ++i) text += "store Key" + std::to_string(i) + " 1\n";
    return text + "end 0\n";
}

void readStoredKeys(benchmark::State& state) {
    const std::string text = recordingWithKeys(int(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(text);
        std::string error;
        auto r = iron::Recording::read(in, error);
        if (!r) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(readStoredKeys)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    iron::bench::RatioReporter reporter(
        [](std::ostream& out, const iron::bench::RatioReporter& runs) {
            if (auto ratio = runs.ratio("readStoredKeys/100000", "readStoredKeys/10000"))
                out << "readStoredKeys: 10 times the keys take " << std::fixed
                    << std::setprecision(1) << *ratio
                    << "x the time (linear: about 10; comparing every pair: 100)\n";
        },
        /*cpuTime=*/true);
    return iron::bench::runBenchmarks(argc, argv, reporter);
}
