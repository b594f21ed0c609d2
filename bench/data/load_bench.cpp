// Loading a generated scene against a bare nlohmann parse of the same text, timed side by side,
// and a check that loading time grows in step with the input. The real battle scene has its
// own benchmark (gameplay_load_bench.cpp): the sample components here would clash with the game's.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/side_by_side.h"
#include "platform/data/data.h"
#include "platform/data/sample_components.h"

namespace iron::bench {
namespace {

constexpr int kGroups = 50;
constexpr int kItemsPerGroup = 99;  // 50 groups + 50 * 99 items = 5,000 objects

/// A scene shaped like a battle's: groups of objects with components whose fields hold numbers,
/// texts, vectors and references, many of them pointing forward.
std::string generateScene(int groups) {
    std::string s = "{\n  \"objects\": [\n";
    for (int g = 0; g < groups; ++g) {
        s += "    {\"name\": \"Group" + std::to_string(g) + "\", \"position\": [" +
             std::to_string(g) + ", 0, 0], \"children\": [\n";
        for (int i = 0; i < kItemsPerGroup; ++i) {
            std::string target =
                "/Group" + std::to_string((g + 1) % groups) + "/Item" + std::to_string(i);
            s += "      {\"name\": \"Item" + std::to_string(i) +
                 "\", \"tag\": \"Enemy\", \"position\": [" + std::to_string(i) + ".5, 0.25, -" +
                 std::to_string(g) + "], \"rotation\": [0, " + std::to_string((i * 7) % 360) +
                 ", 0], \"components\": [{\"type\": \"Target\", \"hits\": " + std::to_string(i) +
                 "}";
            if (i % 3 == 0)
                s += ", {\"type\": \"Probe\", \"count\": " + std::to_string(g * i) +
                     ", \"speed\": 2.5, \"label\": \"enemy tank\", \"offset\": [0, 1.5, -2], "
                     "\"tint\": [1, 0.2, 0.2, 1]"
                     ", \"mode\": \"Chase\", \"other\": \"" +
                     target + "\", \"target\": \"" + target + "\", \"levels\": [1, 2, 3, 4]}";
            s += "]}";
            s += i + 1 < kItemsPerGroup ? ",\n" : "\n";
        }
        s += g + 1 < groups ? "    ]},\n" : "    ]}\n";
    }
    return s + "  ]\n}\n";
}

nlohmann::json bareParse(const std::string& text) {
    return nlohmann::json::parse(text, nullptr, true,
                                 true);  // comments allowed, as the loader does
}

void GeneratedSceneLoad(benchmark::State& state) {
    sample::registerSampleComponents();
    SceneFiles files(DataOptions{});
    const std::string text = generateScene(kGroups);
    // The load hands back its scene, so it is not timed tearing it down; both drop the
    // documents they parsed. The heap is settled between takes, as both make and drop a lot.
    constexpr SideBySide timing{
        .rounds = 15, .takes = 3, .batch = 1, .warm = false, .settleHeap = true};
    Spread r;
    for (auto _ : state) {
        r = timeSideBySide(
            timing,
            [&] {
                auto loaded = files.loadSceneText(text, "generated.json");
                if (!loaded.ok()) std::abort();
                return loaded;
            },
            [&] { benchmark::DoNotOptimize(bareParse(text)); });
    }
    Targets::shared().ratio("load of a generated 5,000-object scene vs its bare parse", r, 2.0);
}
BENCHMARK(GeneratedSceneLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// Loading time per byte of a scene four times as large as another: about 1 when loading
// grows in step with its input (caches and the allocator add a little), 4 when it grows with
// the square of it. Objects with many keys and many objects side by side.
std::string manyKeys(int keys) {
    std::string s = "{\"objects\": [{\"name\": \"Wide\", \"components\": [{\"type\": \"Target\"";
    for (int i = 0; i < keys; ++i) s += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
    return s + "}]}]}\n";
}

void LinearLoad(benchmark::State& state) {
    sample::registerSampleComponents();
    SceneFiles files(DataOptions{});
    auto perByte = [&](const std::string& text) {
        auto t0 = Clock::now();
        auto r = files.loadSceneText(text, "big.json");
        benchmark::DoNotOptimize(r);
        return secondsSince(t0) / double(text.size());
    };
    double objects = 0, keys = 0;
    for (auto _ : state) {
        const std::string small = generateScene(40), large = generateScene(160);
        std::vector<double> ratios;
        for (int i = 0; i < 3; ++i) ratios.push_back(perByte(large) / perByte(small));
        objects = spreadOf(ratios).median;
        const std::string fewKeys = manyKeys(20000), moreKeys = manyKeys(80000);
        ratios.clear();
        for (int i = 0; i < 3; ++i) ratios.push_back(perByte(moreKeys) / perByte(fewKeys));
        keys = spreadOf(ratios).median;
    }
    Targets::shared().atMost("load time per byte, 16,000 vs 4,000 objects", objects, "x", 2);
    Targets::shared().atMost("load time per byte, 80,000 vs 20,000 keys in one object", keys, "x",
                             2);
}
BENCHMARK(LinearLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    return iron::bench::runWithTargets(argc, argv);
}
