// Loading a generated 5,000-object scene (build, references, templates) against a bare nlohmann
// parse of the same text. The target: loading costs at most 3x the parse alone.
#include <benchmark/benchmark.h>

#include "common/ratio_reporter.h"
#include <unistd.h>

#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/data.h"
#include "platform/data/sample_components.h"

namespace {

constexpr int kGroups = 50;
constexpr int kItemsPerGroup = 99;  // 50 groups + 50 * 99 items = 5,000 objects

/// A scene shaped like a battle's: groups of objects with components whose fields hold numbers,
/// texts, vectors and references, many of them pointing forward.
std::string generateScene() {
    std::string s = "{\n  \"objects\": [\n";
    for (int g = 0; g < kGroups; ++g) {
        s += "    {\"name\": \"Group" + std::to_string(g) + "\", \"position\": [" + std::to_string(g) +
             ", 0, 0], \"children\": [\n";
        for (int i = 0; i < kItemsPerGroup; ++i) {
            std::string target = "/Group" + std::to_string((g + 1) % kGroups) + "/Item" + std::to_string(i);
            s += "      {\"name\": \"Item" + std::to_string(i) + "\", \"tag\": \"Enemy\", \"position\": [" +
                 std::to_string(i) + ".5, 0.25, -" + std::to_string(g) + "], \"rotation\": [0, " +
                 std::to_string((i * 7) % 360) + ", 0], \"components\": [{\"type\": \"Target\", \"hits\": " +
                 std::to_string(i) + "}";
            if (i % 3 == 0)
                s += ", {\"type\": \"Probe\", \"count\": " + std::to_string(g * i) +
                     ", \"speed\": 2.5, \"label\": \"enemy tank\", \"offset\": [0, 1.5, -2], \"tint\": [1, 0.2, 0.2, 1]"
                     ", \"mode\": \"Chase\", \"other\": \"" + target + "\", \"target\": \"" + target +
                     "\", \"levels\": [1, 2, 3, 4]}";
            s += "]}";
            s += i + 1 < kItemsPerGroup ? ",\n" : "\n";
        }
        s += g + 1 < kGroups ? "    ]},\n" : "    ]}\n";
    }
    return s + "  ]\n}\n";
}

const std::string& sceneText() {
    static const std::string text = generateScene();
    return text;
}

void bareParse(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text, nullptr, true, true);  // comments allowed, as the loader does
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void sceneLoad(benchmark::State& state) {
    iron::sample::registerSampleComponents();
    iron::SceneFiles files(iron::DataOptions{});
    const std::string& text = sceneText();
    for (auto _ : state) {
        auto r = files.loadSceneText(text, "generated.json");
        if (!r.ok()) {
            state.SkipWithError(r.problems.empty() ? "load failed" : r.problems.front().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(r.scene);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(bareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(sceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The load's time as a multiple of the bare parse.
    iron::bench::RatioReporter reporter([](std::ostream& out, const iron::bench::RatioReporter& runs) {
        auto ratio = runs.ratio("sceneLoad", "bareParse");
        if (!ratio) return;
        out << "sceneLoad: " << std::fixed << std::setprecision(2) << *ratio
            << "x a bare JSON parse of the same 5,000-object scene (target: at most 3x)"
            << (*ratio <= 3.0 ? "" : "  ABOVE TARGET") << "\n";
    });
    return iron::bench::runBenchmarks(argc, argv, reporter);
}
