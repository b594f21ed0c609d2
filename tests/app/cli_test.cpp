// The command line's dispatcher: the prefs commands, --prefs, bad usage and exit statuses.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/cli.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_files.h"

namespace iron::app {
namespace {

namespace fs = std::filesystem;
using testfiles::PrefsTempDir;

/// Runs command lines with an environment of its own, whose HOME is a temporary directory.
class CommandLine : public ::testing::Test {
  protected:
    // Runs whole command lines inside the test process, with string streams for the two outputs
    // and a map in place of the real environment, and checks the exit status and the text. The
    // store's file outlives a single run(), so within a test one command can read what an earlier
    // one saved. Tests name that file with --prefs, or leave the option out to see where the
    // environment leads.
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    Result run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        // The lookup answers as getenv does, with nullptr for a name that is not set. The pointer
        // it gives points into env_, so it holds only while that entry is left unchanged.
        int status = runCommandLine(args, out, err, [this](const char* name) -> const char* {
            auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        });
        return {status, out.str(), err.str()};
    }

    // Must stay the first member: members are initialised in the order they are declared, and env_
    // and store_ both build their paths from dir_.
    PrefsTempDir dir_;
    std::map<std::string, std::string> env_{{"HOME", (dir_ / "home").string()}};
    const std::string store_ = (dir_ / "prefs.sqlite3").string();
};

TEST_F(CommandLine, SetThenGetGivesTheValue) {
    EXPECT_EQ(run({"prefs", "set", "TotalCash", "900", "--prefs", store_}).status, kExitOk);
    auto got = run({"prefs", "get", "TotalCash", "--prefs", store_});
    EXPECT_EQ(got.status, kExitOk);
    EXPECT_EQ(got.out, "900\n");
}

TEST_F(CommandLine, GetOfAnAbsentKeyPrintsTheDefaultAndCreatesNoKey) {
    EXPECT_EQ(run({"prefs", "get", "TotalCash", "200", "--prefs", store_}).out, "200\n");
    // With no default on the line, an absent key reads as 0.
    EXPECT_EQ(run({"prefs", "get", "TotalCash", "--prefs", store_}).out, "0\n");
    // The empty list shows that neither get above stored the default it printed.
    auto listed = run({"prefs", "list", "--prefs", store_});
    EXPECT_EQ(listed.status, kExitOk);
    EXPECT_EQ(listed.out, "");
}

TEST_F(CommandLine, ListShowsEveryKeyWithItsValue) {
    // TotalCoins is set first yet listed last, so the expected order is not the order of setting.
    run({"prefs", "set", "TotalCoins", "600", "--prefs", store_});
    run({"prefs", "set", "LevelCompleted1", "2", "--prefs", store_});
    EXPECT_EQ(run({"prefs", "list", "--prefs", store_}).out,
              "LevelCompleted1\t2\nTotalCoins\t600\n");
}

TEST_F(CommandLine, PrefsMayStandAnywhereOnTheLine) {
    const std::vector<std::vector<std::string>> lines = {
        {"--prefs", store_, "prefs", "set", "Mode", "1"},
        {"prefs", "--prefs", store_, "set", "Mode", "2"},
        {"prefs", "set", "Mode", "--prefs", store_, "3"},
        {"prefs", "set", "Mode", "4", "--prefs=" + store_},
    };
    // Every line sets a different number, so one that silently did nothing would leave the
    // previous number behind and fail the comparison.
    int expected = 1;
    for (const auto& line : lines) {
        EXPECT_EQ(run(line).status, kExitOk);
        EXPECT_EQ(run({"prefs", "get", "Mode", "--prefs", store_}).out,
                  std::to_string(expected++) + "\n");
    }
}

TEST_F(CommandLine, AnyNonEmptyTextIsAKey) {
    // The first key would break an SQL statement pasted together from text; the last two look like
    // options.
    const std::vector<std::string> keys = {"x'); DROP TABLE prefs; --", "two words", "-5", "--odd"};
    for (const auto& key : keys) {
        // The "--" ends the options, so "--odd" and "-5" after it are taken as keys. That is why
        // --prefs has to come before it here.
        EXPECT_EQ(run({"prefs", "set", "--prefs", store_, "--", key, "-7"}).status, kExitOk) << key;
        EXPECT_EQ(run({"prefs", "get", "--prefs", store_, "--", key}).out, "-7\n") << key;
    }
}

// The refused values include the first number past each end of the range, 2147483648 and
// -2147483649, and forms that looser number parsers accept, such as " 7", "+7", "0x10" and "1e3".
TEST_F(CommandLine, SetTakesOnlyA32BitWholeNumber) {
    for (const char* value :
         {"12abc", "", "3.5", "2147483648", "-2147483649", " 7", "7 ", "+7", "0x10", "1e3"}) {
        auto result = run({"prefs", "set", "TotalCash", value, "--prefs", store_});
        EXPECT_EQ(result.status, kExitUsage) << value;
        EXPECT_NE(result.err.find("VALUE must be a whole number"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(store_));  // refused before the store was even opened
    // Both ends of the range are accepted, and a negative value needs no "--" before it.
    for (const char* value : {"-2147483648", "2147483647", "0", "-5"}) {
        EXPECT_EQ(run({"prefs", "set", "TotalCash", value, "--prefs", store_}).status, kExitOk);
        EXPECT_EQ(run({"prefs", "get", "TotalCash", "--prefs", store_}).out,
                  std::string(value) + "\n");
    }
}

TEST_F(CommandLine, BadUsageShowsTheUsageAndExits2) {
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"frobnicate"},
        {"prefs"},
        {"prefs", "remove", "Mode"},
        {"prefs", "get"},
        {"prefs", "get", "Mode", "1", "2"},
        {"prefs", "get", "Mode", "one"},
        {"prefs", "get", ""},
        {"prefs", "set", "Mode"},
        {"prefs", "set", "", "1"},
        {"prefs", "list", "extra"},
        {"prefs", "path", "extra"},
        {"prefs", "list", "--prefs"},
        {"prefs", "list", "--prefs="},
        {"prefs", "list", "--prefs", "a", "--prefs", "b"},
    };
    for (const auto& line : lines) {
        auto result = run(line);
        // The label for a failed case is the first word and the word count, such as "prefs 4". The
        // empty line is handled apart because it has no line[0] to read.
        std::string shown =
            line.empty() ? "(nothing)" : line[0] + " " + std::to_string(line.size());
        EXPECT_EQ(result.status, kExitUsage) << shown;
        EXPECT_NE(result.err.find("usage: ironshift"), std::string::npos) << shown;
        EXPECT_EQ(result.out, "") << shown;
    }
    EXPECT_FALSE(fs::exists(dir_ / "home"));  // none of them opened a store
}

TEST_F(CommandLine, AnUnwritableLocationIsAClearFailure) {
    // A path that runs through an ordinary file as if it were a directory cannot be opened or
    // created whatever the user's permissions, so the failure also happens when the tests run as
    // root.
    testfiles::writeBytes(dir_ / "a-file", "x");
    const std::string place = (dir_ / "a-file/prefs.sqlite3").string();
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"prefs", "set", "TotalCash", "900"},
          std::vector<std::string>{"prefs", "get", "TotalCash"},
          std::vector<std::string>{"prefs", "list"}}) {
        std::vector<std::string> args = line;
        args.insert(args.end(), {"--prefs", place});
        auto result = run(args);
        EXPECT_EQ(result.status, kExitFailure) << line[1];
        EXPECT_NE(result.err.find("cannot use the preferences store " + place), std::string::npos)
            << result.err;
    }
}

TEST_F(CommandLine, ADamagedStoreIsMovedAsideAndTheCommandGoesOn) {
    testfiles::writeBytes(store_, "this is not a database");
    // The capture has to exist before the command runs, because the notice of the move goes to the
    // log and is looked for there. The text after ".damaged-" is left unchecked.
    LogCapture log;
    auto result = run({"prefs", "get", "TotalCash", "200", "--prefs", store_});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, "200\n");
    EXPECT_TRUE(log.contains("moved to " + store_ + ".damaged-"));
}

TEST_F(CommandLine, PathFollowsTheEnvironmentAndCreatesNothing) {
    EXPECT_EQ(run({"prefs", "path"}).out,
              (dir_ / "home/.local/share/ironshift/prefs.sqlite3").string() + "\n");
    // From here each step adds a stronger source while the weaker ones stay set: XDG_DATA_HOME
    // wins over HOME, IRONSHIFT_PREFS over both, and --prefs over all three.
    env_["XDG_DATA_HOME"] = (dir_ / "data").string();
    EXPECT_EQ(run({"prefs", "path"}).out, (dir_ / "data/ironshift/prefs.sqlite3").string() + "\n");
    env_["IRONSHIFT_PREFS"] = store_;
    EXPECT_EQ(run({"prefs", "path"}).out, store_ + "\n");
    EXPECT_EQ(run({"prefs", "path", "--prefs", "elsewhere.sqlite3"}).out, "elsewhere.sqlite3\n");
    EXPECT_FALSE(fs::exists(dir_ / "home"));
    EXPECT_FALSE(fs::exists(dir_ / "data"));
    EXPECT_FALSE(fs::exists(store_));

    // With no variables and no --prefs there is nowhere to put the store. The command line itself
    // is well formed, so the status is kExitFailure and not kExitUsage.
    env_.clear();
    auto homeless = run({"prefs", "get", "TotalCash"});
    EXPECT_EQ(homeless.status, kExitFailure);
    EXPECT_NE(homeless.err.find("HOME is not set"), std::string::npos);
}

TEST_F(CommandLine, VersionAndHelp) {
    auto version = run({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, "ironshift " IRON_VERSION "\n");
    auto help = run({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    // The names come from commands() itself, so a command added there must also appear in the
    // help, after two spaces.
    for (const Command& command : commands())
        EXPECT_NE(help.out.find("  " + std::string(command.name)), std::string::npos);
}

TEST_F(CommandLine, PlayRefusesABadCommandLineBeforeStarting) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"play", "--mode", "4", "--level", "1"}, "--mode takes a whole number from 1 to 3"},
        {{"play", "--mode", "x", "--level", "1"}, "--mode takes a whole number from 1 to 3"},
        {{"play", "--level", "2"}, "--mode and --level go together"},
        {{"play", "--screenshot", "a.png"}, "--screenshot needs --frames N"},
        {{"play", "--frames"}, "--frames takes a whole number"},
        {{"play", "--warp"}, "play does not know '--warp'"},
        {{"play", "--window", "844"}, "--window takes WIDTHxHEIGHT, each a whole number"},
        {{"play", "--window", "844x390x2"}, "--window takes WIDTHxHEIGHT"},
        {{"play", "--window", "844x"}, "--window takes WIDTHxHEIGHT"},
        {{"play", "--window", "10x10"}, "from 200 to 8192"},
        {{"play", "--window"}, "--window takes WIDTHxHEIGHT"},
        {{"play", "--safe-area", "47,0,47"}, "--safe-area takes LEFT,TOP,RIGHT,BOTTOM"},
        {{"play", "--safe-area", "47,0,-1,21"}, "--safe-area takes LEFT,TOP,RIGHT,BOTTOM"},
    };
    // Each message is looked for as a part of the error text, so a case may give just its
    // beginning. "10x10" is well formed and fails on its range, whereas "844x390x2" fails on its
    // form.
    for (const auto& c : cases) {
        auto result = run(c.args);
        EXPECT_EQ(result.status, kExitUsage) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace iron::app
