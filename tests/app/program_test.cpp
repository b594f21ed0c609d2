// The real `ironshift` program, one process per command: what one run saves the next reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/prefs_files.h"

namespace iron {
namespace {

using testfiles::PrefsTempDir;
using testfiles::readBytes;

// Starts the built program anew for each command, so anything one run passes to the next must go
// through files. runProgram spawns it, waits, and returns its exit status and both outputs in a
// ProgramRun, whose status stays -1 if the program could not be started or did not exit normally.
// A test keeps one temporary directory for all its runs, which holds the home directory and the
// captured output.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Starts the program with `args` (no shell between) in an environment that holds only
/// HOME=`home`, waits for it and collects what it printed.
ProgramRun runProgram(const PrefsTempDir& dir, const std::vector<std::string>& args) {
    // Output goes to files and not pipes, so the program cannot block on a full pipe while the
    // test sits in waitpid. Every run in the same directory truncates and reuses these two files.
    const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<std::string> words = {IRONSHIFT_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    // argv holds pointers into the strings of words, so words must be complete before they are
    // taken and must outlive the spawn. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string home = "HOME=" + (dir / "home").string();
    // This replaces the inherited environment, so an XDG_DATA_HOME or IRONSHIFT_PREFS set on the
    // developer's machine cannot lead a test to another store.
    char* envp[] = {home.data(), nullptr};

    ProgramRun run;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, IRONSHIFT_PROGRAM, &files, nullptr, argv.data(), envp);
    // Destroyed before the check on spawned, so the early return releases it too.
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return run;
    int wstatus = 0;
    // The outputs are read after this wait, when the program has finished writing them.
    waitpid(pid, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus)) << "the program did not exit normally";
    // WEXITSTATUS means something only after a normal exit; a program ended by a signal gives -1.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = readBytes(outPath);
    run.err = readBytes(errPath);
    return run;
}

TEST(Program, AValueSetByOneRunIsReadByTheNext) {
    PrefsTempDir dir;
    // Nothing here creates the directory x, so the first set has to.
    const std::string store = (dir / "x/prefs.sqlite3").string();
    EXPECT_EQ(runProgram(dir, {"prefs", "set", "TotalCash", "900", "--prefs", store}).status, 0);
    ProgramRun got = runProgram(dir, {"prefs", "get", "TotalCash", "--prefs", store});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "900\n");

    // A second store shows that 900 belongs to the first file and not to something the runs share.
    const std::string other = (dir / "y.sqlite3").string();
    EXPECT_EQ(runProgram(dir, {"prefs", "get", "TotalCash", "200", "--prefs", other}).out, "200\n");
    EXPECT_EQ(runProgram(dir, {"prefs", "list", "--prefs", other}).out, "");
}

TEST(Program, ExitStatusesReachTheShell) {
    PrefsTempDir dir;
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--version"}, 0},
        {{"prefs", "set", "TotalCash", "12abc", "--prefs", (dir / "p.sqlite3").string()}, 2},
        {{"nonsense"}, 2},
        {{"play", "--mode", "9", "--level", "1"}, 2},
        {{"check", "--assets", (dir / "nowhere").string()}, 1},
    };
    for (const auto& c : cases) {
        ProgramRun run = runProgram(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
    }
    EXPECT_EQ(runProgram(dir, {"--version"}).out, "ironshift " IRON_VERSION "\n");
}

TEST(Program, TheGamesAssetsPassTheirCheck) {
    PrefsTempDir dir;
    ProgramRun run = runProgram(dir, {"check", "--assets", std::string(IRON_SOURCE_DIR) + "/assets"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(": all valid"), std::string::npos) << run.out;
}

TEST(Program, CheckHoldsTheMenuToTheBattlesLevelsAndVehicles) {
    // The fixture's level screen has three levels and its garage two vehicles; its battle
    // has two levels and one vehicle.
    PrefsTempDir dir;
    const std::string assets = std::string(IRON_FIXTURES_DIR) + "/app/assets";
    ProgramRun run =
        runProgram(dir, {"check", "--assets", assets, assets + "/scenes/MainMenuNew.json"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    // Keeps the lines that compare the menu with the battle and cuts what stands before the JSON
    // path: "file: /objects/1" becomes "/objects/1", the 2 skipping the colon and the space.
    for (std::string line; std::getline(out, line);)
        if (line.find("the menu and the battle") != std::string::npos)
            lines.push_back(line.substr(line.find(": /") + 2));
    // Builds the message for one battle array. Four arrays of 2 entries face the same 3 menu
    // levels, so four lines differ only in the field's name.
    auto levels = [](const char* field) {
        return std::string("/objects/0/components/0/Levels: has 3 levels, but the battle's ") +
               "GameManager." + field +
               " (scene \"GamePlay\") has 2 entries; the menu and the battle must list the same "
               "levels";
    };
    // Comparing whole lists also pins the order of the messages and fails on an extra one.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         levels("DesertLevels"), levels("IndustrialLevels"),
                         levels("TotalKillrsArray"), levels("GameTime"),
                         "/objects/1/components/0/Tanks: has 2 vehicles, but the battle's "
                         "GameManager.Trucks (scene \"GamePlay\") has 1 entry; the menu and the "
                         "battle must list the same vehicles"}));
}

TEST(Program, TheDefaultPlaceIsUnderHome) {
    PrefsTempDir dir;
    EXPECT_EQ(runProgram(dir, {"prefs", "set", "Sound", "0"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.local/share/ironshift/prefs.sqlite3"));
    // The default of 1 differs from the stored 0, so a lost write would print 1.
    EXPECT_EQ(runProgram(dir, {"prefs", "get", "Sound", "1"}).out, "0\n");
}

}  // namespace
}  // namespace iron
