// A recorded robot-form run watched in a real window under Xvfb ends in the state it ended in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/program_runs.h"

namespace iron::e2e {
namespace {

TEST(WindowReplay, ARobotFormRunWatchedInTheWindowEndsWithTheRecordingsResultAndHash) {
    TempDir dir;
    const std::string recording = (dir / "robot.txt").string();
    // From the menu through a battle fought in robot form, with the change's fades, the loading
    // screen and the ads on the way.
    ProgramRun played =
        ironshift(dir, {"sim", "--mode", "1", "--level", "1", "--bot", "--robot", "--prefs",
                        (dir / "p.sqlite3").string(), "--record", recording, "--hash"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ASSERT_TRUE(lineAfter(played.out, "hash: ")) << played.out;

    const char* path = std::getenv("PATH");
    const std::vector<std::string> words = {"-a",
                                            "-s",
                                            "-screen 0 1280x720x24",
                                            IRONSHIFT_PROGRAM,
                                            "play",
                                            "--replay",
                                            recording,
                                            "--window",
                                            "356x200",
                                            "--hash"};
    ProgramRun watched;
    // Several tests at once may pick the same free display number and one X server then fails
    // to start: that try says nothing about the game, so it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        watched = run(dir, XVFB_RUN, words,
                      {{"PATH", path ? path : "/usr/bin:/bin"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        if (watched.status == 0 || watched.err.find("Xvfb failed to start") == std::string::npos)
            break;
    }
    ASSERT_EQ(watched.status, 0) << watched.out << watched.err;
    EXPECT_EQ(lineAfter(watched.out, "result: "), lineAfter(played.out, "result: "));
    EXPECT_EQ(lineAfter(watched.out, "level screen: "), lineAfter(played.out, "level screen: "));
    EXPECT_EQ(lineAfter(watched.out, "hash: "), lineAfter(played.out, "hash: "));
}

}  // namespace
}  // namespace iron::e2e
