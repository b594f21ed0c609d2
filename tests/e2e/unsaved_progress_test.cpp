// A store the game cannot use: the battle is played in memory, and the run says it was not saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/program_runs.h"

namespace iron::e2e {
namespace {

struct Unusable {
    const char* what;
    std::vector<std::string> args;  // "STORE" stands for the unusable place
    const char* store;              // in the test's folder, which holds a folder and a file
};

void PrintTo(const Unusable& u, std::ostream* os) {
    *os << u.what;
}

class UnusableStore : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableStore, TheBattleIsPlayedButTheRunFailsAndSaysProgressWasNotSaved) {
    TempDir dir;
    std::filesystem::create_directory(dir / "a-directory");
    std::ofstream(dir / "a-file") << "x";
    const std::string store = (dir / GetParam().store).string();
    std::vector<std::string> args = GetParam().args;
    for (auto& a : args)
        if (a == "STORE") a = store;
    ProgramRun r = ironshift(dir, args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(lineAfter(r.out, "result: ")) << "the battle was still played: " << r.out;
    EXPECT_NE(
        r.err.find("ironshift: progress was not saved: cannot use the preferences store " + store),
        std::string::npos)
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnusableStore,
    testing::Values(
        Unusable{"sim_under_a_file",
                 {"sim", "--mode", "1", "--level", "1", "--prefs", "STORE"},
                 "a-file/prefs.sqlite3"},
        Unusable{"sim_bot_on_a_directory",
                 {"sim", "--mode", "1", "--level", "1", "--bot", "--prefs", "STORE"},
                 "a-directory"},
        // No display in the test's environment: the bot plays headless.
        Unusable{"play_headless_on_a_directory", {"play", "--prefs", "STORE"}, "a-directory"}),
    [](const testing::TestParamInfo<Unusable>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace iron::e2e
