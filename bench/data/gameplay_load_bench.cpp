// Loading the battle scene as the game does, templates and media cold, against a bare nlohmann
// parse of the scene and every template file, timed side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "common/side_by_side.h"
#include "platform/data/data.h"

namespace iron::bench {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A load takes tens of milliseconds, long next to any cache or clock, so each take is one call;
// a round keeps the fastest of three takes of each side. Both sides make and drop thousands of
// blocks, so the heap is settled between takes.
constexpr SideBySide kTiming{
    .rounds = 9, .takes = 3, .batch = 1, .warm = false, .settleHeap = true};

// The battle scene as the game loads it: a fresh set of files, so its templates and media are
// read and decoded again; the baseline reads and parses the scene and every template file.
void GamePlayLoad(benchmark::State& state) {
    app::registerAllComponents();
    const std::filesystem::path assets = IRON_ASSETS_DIR;
    std::vector<std::filesystem::path> sources{assets / "scenes" / "GamePlay.json"};
    for (auto& e : std::filesystem::recursive_directory_iterator(assets / "templates"))
        if (e.path().extension() == ".json") sources.push_back(e.path());
    // The load hands back the scene and the files it read (with their templates and media), so
    // it is not timed tearing them down, which is no part of loading. It drops the documents
    // it parsed, and so does the parse.
    struct Loaded {
        std::unique_ptr<SceneFiles> files;
        SceneLoadResult result;
    };
    Spread r;
    double loadSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        r = timeSideBySide(
            kTiming,
            [&] {
                Loaded l{std::make_unique<SceneFiles>(DataOptions{assets, false}), {}};
                l.result = l.files->loadScene("GamePlay");
                if (!l.result.ok()) std::abort();
                return l;
            },
            [&] {
                for (const auto& p : sources)
                    benchmark::DoNotOptimize(
                        nlohmann::json::parse(readFile(p), nullptr, true, true));
            },
            &loadSeconds, &parseSeconds);
    }
    Targets::shared().ratio("GamePlay.json load, templates and media cold, vs bare parse", r, 2.0);
    Targets::shared().note("GamePlay.json load, cold",
                           loadSeconds / (kTiming.rounds * kTiming.takes) * 1000, "ms");
}
BENCHMARK(GamePlayLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    return iron::bench::runWithTargets(argc, argv);
}
