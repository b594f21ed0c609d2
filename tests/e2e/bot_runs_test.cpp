// The bot plays the real game headless: first runs won and paid, replays to the same hash, bad
// input refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "e2e/program_runs.h"
#include "platform/prefs/prefs.h"

namespace iron::e2e {
namespace {

// Starts the real program as a separate process for each run and checks its exit status, its
// printed result and the preferences it saved. Most tests follow one path: make a temporary
// directory, run a command on a store inside it, parse the result line, then open the store and
// compare it with that result. Recordings are written by one run and replayed or inspected
// afterwards. The last group feeds in command lines that must be refused and checks that saved
// progress stays empty.
class FirstRun : public testing::TestWithParam<int> {};

// Runs once for each mode on a store that does not exist yet, so the amounts found afterwards come
// from the starting values and this one win.
TEST_P(FirstRun, TheBotWinsLevelOneAndTheStoreHoldsThePayoutAndTheUnlock) {
    const int mode = GetParam();
    TempDir dir;
    const std::string store = (dir / "prefs.sqlite3").string();
    ProgramRun r = ironshift(
        dir, {"sim", "--mode", std::to_string(mode), "--level", "1", "--bot", "--prefs", store});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    // A win comes only from the save zone, inside the countdown: otherwise time runs out.
    EXPECT_EQ(result->outcome, "win") << r.out;
    // The target at least: enemies still standing on the way to the save zone are fought too.
    EXPECT_GE(result->kills, result->total);
    // Every kill pays 200, extra ones included: 5 kills give 1000.
    EXPECT_EQ(result->cash, result->kills * 200);
    // Each coin picked up counts 100 and the win adds 100 more, so 3 coins give 400.
    EXPECT_EQ(result->coinsAdded, result->coins * 100 + 100);
    EXPECT_EQ(lineAfter(r.out, "level screen: "), "levels 1-2 open") << r.out;

    std::string error;
    auto prefs = PrefsStore::open(store, error);
    ASSERT_TRUE(prefs) << error;
    // A new store begins with 200 cash and no coins. The default of -1 marks a key that was never
    // written.
    EXPECT_EQ(prefs->read("TotalCash", -1), 200 + result->cash);
    EXPECT_EQ(prefs->read("TotalCoins", -1), result->coinsAdded);
    // The key holds the highest level open, not the last one won: after level 1 it is 2.
    EXPECT_EQ(prefs->read(composedKey("LevelCompleted", mode), -1), 2);
    for (int other = 1; other <= 3; ++other)
        if (other != mode) {
            // A win opens levels only in its own mode; the keys of the other two must not exist at
            // all.
            EXPECT_EQ(prefs->read(composedKey("LevelCompleted", other), -1), -1) << other;
        }
    EXPECT_EQ(prefs->read("Mode", -1), mode);
    EXPECT_EQ(prefs->read("LevelNo", -1), 1);
    EXPECT_EQ(prefs->read("Equiped", -1), 0);
    EXPECT_EQ(prefs->read("GunUnlcked0", -1), 1);
}

// Modes start at 1, so the empty entry at index 0 lets the parameter serve as the index directly.
std::string environmentName(const testing::TestParamInfo<int>& p) {
    static const char* const kNames[] = {"", "Desert", "Industrial", "Snow"};
    return kNames[p.param];
}

INSTANTIATE_TEST_SUITE_P(Environments, FirstRun, testing::Values(1, 2, 3), environmentName);

// Plays and records a battle, replays it from the recording alone, then replays a copy with the
// driving taken out to show that a difference is noticed.
TEST(Replay, ARecordedRunReplaysToTheSameResultAndHash) {
    TempDir dir;
    const std::string store = (dir / "prefs.sqlite3").string(),
                      recording = (dir / "run.txt").string();
    // A second level on a store that is not new: the unlock shortcut is part of the recording.
    ProgramRun played =
        ironshift(dir, {"sim", "--mode", "2", "--level", "2", "--vehicle", "1", "--seed", "9",
                        "--bot", "--prefs", store, "--record", recording, "--hash"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    // The store is new and level 2 is not open in it, so the run has to unlock the level; the
    // replay gets no store and must find this in the recording.
    EXPECT_TRUE(lineAfter(played.out, "unlocked level 2 of environment 2")) << played.out;
    ProgramRun replayed = ironshift(dir, {"sim", "--replay", recording, "--hash"});
    ASSERT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    // Checked first, because two outputs that both lacked a hash line would otherwise compare as
    // equal.
    ASSERT_TRUE(lineAfter(played.out, "hash: "));
    EXPECT_EQ(lineAfter(replayed.out, "result: "), lineAfter(played.out, "result: "));
    EXPECT_EQ(lineAfter(replayed.out, "hash: "), lineAfter(played.out, "hash: "));

    // The same inputs without the drive go another way, and the replay says so.
    std::ifstream in(recording);
    std::ofstream out((dir / "cut.txt").string());
    // Only lines with a drive action are dropped. The header and the end line stay, so the copy is
    // still read as a recording and fails in the play, not in the parsing.
    for (std::string line; std::getline(in, line);)
        if (line.find(" drive ") == std::string::npos) out << line << '\n';
    // Closing writes out what is still buffered before the other process reads the file.
    out.close();
    ProgramRun cut = ironshift(dir, {"sim", "--replay", (dir / "cut.txt").string(), "--hash"});
    // Status 1 means the replay ran and came out differently; a refused command line gives 2.
    EXPECT_EQ(cut.status, 1) << cut.out << cut.err;
    EXPECT_NE(cut.err.find("went differently from the recording"), std::string::npos) << cut.err;
}

// The result alone would not show which form did the fighting, so the test also counts the button
// presses in the recording.
TEST(RobotForm, TheBotCanWinFightingAsTheRobotAndDrivingBetweenFights) {
    TempDir dir;
    const std::string recording = (dir / "run.txt").string();
    ProgramRun r = ironshift(dir, {"sim", "--mode", "1", "--level", "1", "--bot", "--robot",
                                   "--prefs", (dir / "p.sqlite3").string(), "--record", recording});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    EXPECT_EQ(result->outcome, "win");
    // What it pressed, by the buttons' names the recording keeps.
    std::map<std::string, int> presses = pressesIn(recording);
    // Looking up a button that was never pressed yields 0, so its absence fails the check instead
    // of stopping the test.
    EXPECT_GT(presses["TankToRobotBtn"], 0);
    EXPECT_GT(presses["RoboFireBtn"], 0);
    EXPECT_GT(presses["RobotToTankBtn"], 0);
    // Each change to the robot needs a change back, so equal counts mean the run ended as a tank.
    EXPECT_EQ(presses["TankToRobotBtn"], presses["RobotToTankBtn"])
        << "it ends each fight back in the tank";
}

TEST(IdleBattle, WithoutTheBotNobodyDrivesAndTheBattleIsLost) {
    TempDir dir;
    ProgramRun r = ironshift(
        dir, {"sim", "--mode", "1", "--level", "1", "--prefs", (dir / "p.sqlite3").string()});
    // The status says that the battle was played to its end, not that it was won: a loss is 0 as
    // well.
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    EXPECT_NE(result->outcome, "win");
    EXPECT_EQ(result->kills, 0);
    EXPECT_EQ(result->cash, 0);
}

// Two runs share one store: an idle one, which must leave the player's choices alone, and a won
// one, which adds the payout but none of the temporary unlocks.
TEST(Shortcuts, WhatHoldsForThisRunStaysInMemoryAndOnlyWhatTheGamePaysIsSaved) {
    TempDir dir;
    const std::string store = (dir / "prefs.sqlite3").string();
    // Vehicle 0 is stored beforehand, so that the vehicle 1 of the later command lines would show
    // if it leaked into the store.
    ASSERT_EQ(ironshift(dir, {"prefs", "set", "Equiped", "0", "--prefs", store}).status, 0);
    // Nobody at the controls: the battle's keys are the command line's, not the player's.
    ProgramRun idle =
        ironshift(dir, {"sim", "--mode", "2", "--level", "3", "--vehicle", "1", "--prefs", store});
    ASSERT_EQ(idle.status, 0) << idle.out << idle.err;
    std::string error;
    {
        // The inner scope closes the store before the next run opens the same file.
        auto prefs = PrefsStore::open(store, error);
        ASSERT_TRUE(prefs) << error;
        EXPECT_EQ(prefs->read("Mode", -1), -1);
        EXPECT_EQ(prefs->read("LevelNo", -1), -1);
        EXPECT_EQ(prefs->read("Equiped", -1), 0);
    }
    // The bot on a level and a vehicle unlocked for this run: it wins and is paid, and the
    // saved progress opens nothing it had not opened and owns nothing it had not bought.
    ProgramRun won = ironshift(
        dir, {"sim", "--mode", "1", "--level", "2", "--vehicle", "1", "--bot", "--prefs", store});
    ASSERT_EQ(won.status, 0) << won.out << won.err;
    EXPECT_TRUE(lineAfter(won.out, "unlocked level 2 of environment 1 for this run")) << won.out;
    EXPECT_TRUE(lineAfter(won.out, "unlocked vehicle 1 for this run")) << won.out;
    auto result = parseResult(won.out);
    ASSERT_TRUE(result) << won.out;
    ASSERT_EQ(result->outcome, "win");
    auto prefs = PrefsStore::open(store, error);
    ASSERT_TRUE(prefs) << error;
    // The idle run earned nothing, so the total is the starting 200 and the cash of this single
    // win.
    EXPECT_EQ(prefs->read("TotalCash", -1), 200 + result->cash);
    EXPECT_EQ(prefs->read("TotalCoins", -1), result->coinsAdded);
    // Level 2 was open only for this run, so even winning it leaves the progress key unwritten,
    // unlike the win on level 1 of a new store.
    EXPECT_EQ(prefs->read(composedKey("LevelCompleted", 1), -1), -1);
    EXPECT_EQ(prefs->read("GunUnlcked1", -1), -1);
    EXPECT_EQ(prefs->read("Equiped", -1), 0);
    // What the player chose in the menu is the game's own saving.
    EXPECT_EQ(prefs->read("Mode", -1), 1);
    EXPECT_EQ(prefs->read("LevelNo", -1), 2);
}

// Without a display the program falls back to the bot and still ends with status 0; the notice
// goes to the error stream and the result to the normal output.
TEST(PlayWithoutADisplay, SaysSoAndTheBotPlaysHeadless) {
    TempDir dir;
    const std::string store = (dir / "p.sqlite3").string();
    ProgramRun r = ironshift(dir, {"play", "--prefs", store});  // the environment has no DISPLAY
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    EXPECT_EQ(result->outcome, "win");
}

// A stored vehicle the garage does not hold (it holds vehicles 0 to 7) plays as vehicle 0, as
// the battle places it.
class PlayWithAStoredVehicleOutOfRange : public testing::TestWithParam<const char*> {};

// The stored text is taken from the parameter: one value below the range, 8 as the first one past
// the last vehicle, and the largest 32-bit integer.
TEST_P(PlayWithAStoredVehicleOutOfRange, TheBotPlaysVehicleZeroAndWins) {
    TempDir dir;
    const std::string store = (dir / "p.sqlite3").string();
    ASSERT_EQ(ironshift(dir, {"prefs", "set", "Equiped", GetParam(), "--prefs", store}).status, 0);
    ProgramRun r = ironshift(dir, {"play", "--prefs", store});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto result = parseResult(r.out);
    ASSERT_TRUE(result) << r.out;
    EXPECT_EQ(result->outcome, "win");
}

INSTANTIATE_TEST_SUITE_P(Values, PlayWithAStoredVehicleOutOfRange,
                         testing::Values("-5", "8", "2147483647"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             // Test names may not contain a minus sign, so the sign becomes a
                             // word. The index keeps the two large values apart, as Beyond1 and
                             // Beyond2.
                             return std::string(p.param[0] == '-' ? "Negative" : "Beyond") +
                                    std::to_string(p.index);
                         });

// One refused command line. The first field also becomes the test's name, so it may hold only
// letters, digits and underscores; the message needs to match only a part of the error output.
struct BadLine {
    const char* what;
    std::vector<std::string> args;
    const char* message;
};

// The test library finds this overload through the type's namespace and prints the short name on a
// failure instead of the raw bytes.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.what;
}

class BadCommandLine : public testing::TestWithParam<BadLine> {};

std::string badLineName(const testing::TestParamInfo<BadLine>& p) {
    return p.param.what;
}

// Both recordings are written for every case, though only some use them, so each command line
// meets the same directory.
TEST_P(BadCommandLine, IsRefusedWithStatusTwoAndSaysWhy) {
    TempDir dir;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program starts. The unknown action stands on the third line, which is the number
    // the expected message gives.
    std::ofstream(dir / "bad.txt")
        << "ironshift-recording 1\nrun mode 1 level 1 vehicle 0 seed 1 from menu\n"
           "0 jump 3 4\nend 1\n";
    // This one is well formed, so the cases that use it are refused for the options beside it and
    // not for its content.
    std::ofstream(dir / "good.txt")
        << "ironshift-recording 1\nrun mode 1 level 1 vehicle 0 seed 1 from menu\nend 1\n";
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        // The temporary directory does not exist yet when the table of cases is built, so paths
        // carry a four-character marker that is swapped here: DIR/x.txt becomes x.txt inside the
        // directory.
        if (a.rfind("DIR/", 0) == 0) a = (dir / a.substr(4)).string();
        args.push_back(a);
    }
    ProgramRun r = ironshift(dir, args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // No result line means the refusal came before a battle was played out.
    EXPECT_EQ(r.out.find("result:"), std::string::npos);
    // A refused command line changes no saved progress.
    if (std::filesystem::exists(dir / "p.sqlite3")) {
        // The store may have been created by then, but it must hold no entries.
        std::string error;
        auto prefs = PrefsStore::open(dir / "p.sqlite3", error);
        ASSERT_TRUE(prefs) << error;
        EXPECT_TRUE(prefs->entries().empty());
    }
}

// The cases with a level or vehicle the game lacks name a store, which gives the check on saved
// progress something to look at.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    testing::Values(
        BadLine{"no_level", {"sim", "--mode", "1"}, "sim needs --mode M and --level L"},
        BadLine{"mode_out_of_range",
                {"sim", "--mode", "4", "--level", "1"},
                "--mode takes a whole number from 1 to 3"},
        BadLine{"level_not_a_number",
                {"sim", "--mode", "1", "--level", "one"},
                "--level takes a whole number"},
        BadLine{"level_the_menu_lacks",
                {"sim", "--mode", "1", "--level", "999", "--bot", "--prefs", "DIR/p.sqlite3"},
                "--level 999: the level screen has"},
        BadLine{"vehicle_the_garage_lacks",
                {"sim", "--mode", "1", "--level", "1", "--vehicle", "99", "--bot", "--prefs",
                 "DIR/p.sqlite3"},
                "--vehicle 99: the garage has"},
        BadLine{"robot_without_bot",
                {"sim", "--mode", "1", "--level", "1", "--robot"},
                "it needs --bot"},
        BadLine{"unknown_option",
                {"sim", "--mode", "1", "--level", "1", "--fast"},
                "sim does not know '--fast'"},
        BadLine{
            "missing_recording", {"sim", "--replay", "DIR/none.txt"}, "none.txt:cannot be opened"},
        BadLine{"broken_recording",
                {"sim", "--replay", "DIR/bad.txt"},
                "bad.txt:3: unknown action \"jump\""},
        BadLine{"replay_with_bot", {"sim", "--replay", "DIR/good.txt", "--bot"}, "leave out --bot"},
        BadLine{"replay_with_settings",
                {"sim", "--replay", "DIR/good.txt", "--mode", "2"},
                "from the recording"},
        BadLine{"replay_with_prefs",
                {"sim", "--replay", "DIR/good.txt", "--prefs", "DIR/p.sqlite3"},
                "leave out --prefs"},
        BadLine{"record_and_replay",
                {"sim", "--replay", "DIR/good.txt", "--record", "DIR/x.txt"},
                "one at a time"}),
    badLineName);

}  // namespace
}  // namespace iron::e2e
