// Loading the battle scene as the game does, templates and media cold, against a bare nlohmann
// parse of the scene and every template file, timed side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The battle scene as the game loads it: a fresh set of files, so its templates and media are
// read and decoded again; the baseline reads and parses the scene and every template file.
void GamePlayLoad(benchmark::State& state) {
    app::registerAllComponents();
    const std::filesystem::path assets = IRON_ASSETS_DIR;
    std::vector<std::filesystem::path> sources{assets / "scenes" / "GamePlay.json"};
    for (auto& e : std::filesystem::recursive_directory_iterator(assets / "templates"))
        if (e.path().extension() == ".json") sources.push_back(e.path());
    Spread r;
    double loadSeconds = 0, parseSeconds = 0;
    const int rounds = 9;
    for (auto _ : state) {
        r = timeSideBySide(
            rounds, 1,
            [&] {
                SceneFiles files(DataOptions{assets, false});
                if (!files.loadScene("GamePlay").ok()) std::abort();
            },
            [&] {
                for (const auto& p : sources)
                    benchmark::DoNotOptimize(
                        nlohmann::json::parse(readFile(p), nullptr, true, true));
            },
            &loadSeconds, &parseSeconds);
    }
    Targets::shared().ratio("GamePlay.json load, templates and media cold, vs bare parse", r, 2.0);
    Targets::shared().note("GamePlay.json load, cold", loadSeconds / rounds * 1000, "ms");
}
BENCHMARK(GamePlayLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    return iron::bench::runWithTargets(argc, argv);
}
