// A recorded run watched in a real window under Xvfb ends in the state it ended in: the headless
// run skips the work that only feeds the picture, and play must not notice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/program_runs.h"

namespace iron::e2e {
namespace {

struct RecordedRun {
    const char* name;
    std::vector<std::string> sim;
};

class WindowReplay : public testing::TestWithParam<RecordedRun> {};

// From the menu through a battle, with the fades, the loading screen and the ads on the way:
// one fought in robot form (the change, the orbit camera), one in the tank (its aim mark, the
// aimed enemy's panel, spinning coins). In that tank battle a coin is picked up or missed by
// the order the physics world builds new colliders in, which the skipped rays used to set.
INSTANTIATE_TEST_SUITE_P(
    Runs, WindowReplay,
    testing::Values(RecordedRun{"RobotForm", {"--mode", "1", "--level", "1", "--bot", "--robot"}},
                    RecordedRun{"Tank", {"--mode", "1", "--level", "5", "--bot", "--seed", "3"}}),
    [](const testing::TestParamInfo<RecordedRun>& p) { return std::string(p.param.name); });

TEST_P(WindowReplay, ARunWatchedInTheWindowEndsWithTheRecordingsResultAndHash) {
    TempDir dir;
    const std::string recording = (dir / "run.txt").string();
    std::vector<std::string> words = {"sim"};
    words.insert(words.end(), GetParam().sim.begin(), GetParam().sim.end());
    words.insert(words.end(),
                 {"--prefs", (dir / "p.sqlite3").string(), "--record", recording, "--hash"});
    ProgramRun played = ironshift(dir, words);
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ASSERT_TRUE(lineAfter(played.out, "hash: ")) << played.out;

    ProgramRun watched =
        ironshiftInWindow(dir, {"play", "--replay", recording, "--window", "356x200", "--hash"});
    ASSERT_EQ(watched.status, 0) << watched.out << watched.err;
    EXPECT_EQ(lineAfter(watched.out, "result: "), lineAfter(played.out, "result: "));
    EXPECT_EQ(lineAfter(watched.out, "level screen: "), lineAfter(played.out, "level screen: "));
    EXPECT_EQ(lineAfter(watched.out, "hash: "), lineAfter(played.out, "hash: "));
}

}  // namespace
}  // namespace iron::e2e
