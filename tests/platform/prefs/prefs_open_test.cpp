// Where the store lives, its file's mode, and what happens to damaged files and bad places.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_files.h"

namespace iron {
namespace {

namespace fs = std::filesystem;
using testfiles::modeOf;
using testfiles::openStore;
using testfiles::PrefsTempDir;
using testfiles::readBytes;
using testfiles::writeBytes;

/// The files of `dir` whose names start with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    // Paths are gathered before they are returned, so a caller can delete the files without
    // disturbing a directory walk in progress.
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
    // The order of a directory_iterator is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PrefsOpen, CreatesMissingDirectoriesAndKeepsEveryFileOwnerOnly) {
    PrefsTempDir dir;
    const fs::path path = dir / "data/ironshift/prefs.sqlite3";
    // Neither data nor data/ironshift exists yet, so opening has to create both levels, and each
    // is checked for owner-only access.
    auto store = openStore(path);
    store->write("TotalCash", 900);  // the WAL file exists while the store is open
    EXPECT_EQ(modeOf(dir / "data"), 0700u);
    EXPECT_EQ(modeOf(dir / "data/ironshift"), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // Asserted first because modeOf gives 0 for a missing file, which would read as a wrong mode
    // instead of an absent file.
    ASSERT_TRUE(fs::exists(path.string() + "-wal"));
    EXPECT_EQ(modeOf(path.string() + "-wal"), 0600u);
}

TEST(PrefsOpen, NarrowsAnExistingFileToOwnerOnly) {
    PrefsTempDir dir;
    // The returned store is a temporary that is destroyed at the end of the statement, so the file
    // is closed before its mode is widened.
    openStore(dir / "prefs.sqlite3");
    fs::permissions(dir / "prefs.sqlite3", fs::perms(0644));
    openStore(dir / "prefs.sqlite3");
    EXPECT_EQ(modeOf(dir / "prefs.sqlite3"), 0600u);
}

/// A store that was fine, with page 2 (its table) overwritten.
std::string storeWithABrokenTable(const PrefsTempDir& dir) {
    fs::path scratch = dir / "scratch.sqlite3";
    // The store closes at the end of this statement. SQLite then folds the write-ahead log into
    // the main file, so the bytes read next hold the table and its row.
    openStore(scratch)->write("TotalCash", 900);
    std::string bytes = readBytes(scratch);
    EXPECT_GE(bytes.size(), 8192u);
    // Bytes 4096 to 8191 are the second page when pages are 4096 bytes. The first page, with the
    // SQLite header, stays intact, so the file still looks like a database and the damage shows
    // only once the table is looked at.
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = char(0xA5 ^ (i * 7));
    fs::remove(scratch);
    return bytes;
}

TEST(PrefsOpen, ADamagedFileIsMovedAsideWithAnErrorLineAndAFreshStoreStarts) {
    PrefsTempDir dir;
    // The cases differ in how far a file gets before it is found bad: two have no SQLite header,
    // one long and one very short, and the third has a valid header over a ruined table.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage bytes", std::string(3000, '\x07') + "this is not a database at all"},
        {"a few bytes", "hello"},
        {"a store with a broken table", storeWithABrokenTable(dir)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const fs::path path = dir / "prefs.sqlite3";
        writeBytes(path, bytes);

        // Capturing starts before the open and afresh for each case, so the count of one error
        // line below belongs to this open alone.
        LogCapture log;
        auto store = openStore(path);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->damagedCopy());
        const fs::path copy = *store->damagedCopy();
        EXPECT_EQ(copy.parent_path(), dir.path());
        EXPECT_TRUE(copy.filename().string().starts_with("prefs.sqlite3.damaged-")) << copy;
        EXPECT_EQ(readBytes(copy), bytes);  // moved, not changed
        ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.texts(LogLevel::Error)[0].find(copy.string()), std::string::npos);

        // Nothing is salvaged from the damaged file; the replacement starts empty.
        EXPECT_TRUE(store->entries().empty());
        store->write("TotalCash", 900);
        // Closed before reopening, so the value has to come back from the file.
        store.reset();
        auto reopened = openStore(path);
        EXPECT_EQ(reopened->read("TotalCash", 200), 900);
        // The damaged copy belongs to the open that moved it. A later open of the healthy
        // replacement reports none.
        EXPECT_FALSE(reopened->damagedCopy());

        // The store is closed before its files go. The prefix also matches the damaged copy and
        // any side files, so the next case starts in a directory without leftovers.
        reopened.reset();
        for (const auto& f : filesStartingWith(dir.path(), "prefs.sqlite3")) fs::remove(f);
    }
}

TEST(PrefsOpen, AnotherDamagedFileNeverReplacesAnEarlierCopy) {
    PrefsTempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    for (const char* bytes : {"first garbage", "second garbage", "third garbage"}) {
        writeBytes(path, bytes);
        // Each store is closed at once, and the next round overwrites the fresh file with other
        // garbage, so three copies have to be kept in quick succession.
        openStore(path);
    }
    std::vector<std::string> kept;
    for (const auto& f : filesStartingWith(dir.path(), "prefs.sqlite3.damaged-"))
        kept.push_back(readBytes(f));
    // Sorted by content, because the names of the copies need not sort in the order they were
    // made.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST(PrefsOpen, AnUnusableLocationIsAnErrorAndTouchesNothing) {
    PrefsTempDir dir;
    writeBytes(dir / "a-file", "x");
    fs::create_directory(dir / "a-directory");
    // The first place needs a directory where a regular file stands; the second is itself a
    // directory, so it cannot be opened as a file.
    const fs::path places[] = {dir / "a-file/prefs.sqlite3", dir / "a-directory"};
    for (const fs::path& place : places) {
        SCOPED_TRACE(place);
        std::string error;
        LogCapture log;
        EXPECT_FALSE(PrefsStore::open(place, error));
        EXPECT_NE(error.find(place.string()), std::string::npos) << error;
        EXPECT_TRUE(log.lines().empty());  // the caller reports it
    }
    EXPECT_EQ(readBytes(dir / "a-file"), "x");
    EXPECT_TRUE(filesStartingWith(dir.path(), "a-directory.damaged").empty());
}

TEST(PrefsOpen, ADatabaseOfAnotherProgramIsLeftUntouched) {
    PrefsTempDir dir;
    const fs::path path = dir / "notes.db";
    {
        // Made by hand through SQLite so it is a healthy database that is not ours.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr);
        // Closed before the bytes are read, so the comparison is with a finished file.
        sqlite3_close(db);
    }
    const std::string before = readBytes(path);
    std::string error;
    EXPECT_FALSE(PrefsStore::open(path, error));
    EXPECT_NE(error.find("another program"), std::string::npos) << error;
    // Compares the whole content, so even a table or setting added by the open attempt would be
    // noticed.
    EXPECT_EQ(readBytes(path), before);
    EXPECT_TRUE(filesStartingWith(dir.path(), "notes.db.damaged").empty());
}

TEST(PrefsOpen, TheGameFallsBackToAnInMemoryStoreAndSaysSo) {
    PrefsTempDir dir;
    writeBytes(dir / "a-file", "x");
    LogCapture log;
    // Unlike open, which hands its reason back to the caller, this call logs the error itself and
    // still returns a usable store.
    auto store = PrefsStore::openOrInMemory(dir / "a-file/prefs.sqlite3");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->path().empty());
    store->write("TotalCash", 900);
    EXPECT_EQ(store->read("TotalCash", 200), 900);
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.contains("in-memory"));
    EXPECT_TRUE(log.contains((dir / "a-file/prefs.sqlite3").string()));
    // And it remembers that nothing is kept, for the command line to say so at the end.
    EXPECT_NE(store->notSaved().find((dir / "a-file/prefs.sqlite3").string()), std::string::npos)
        << store->notSaved();
    // An empty text means there is nothing to warn about. That holds for a store on a working file
    // and for one that was in memory by choice, so only the fallback gives a warning.
    EXPECT_EQ(openStore(dir / "prefs.sqlite3")->notSaved(), "");
    EXPECT_EQ(PrefsStore::inMemory()->notSaved(), "") << "a store meant to be in memory";
}

TEST(PrefsPath, FollowsTheFlagThenTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    // The rows run in order of precedence: the flag, IRONSHIFT_PREFS, XDG_DATA_HOME, then HOME. A
    // variable that is set but empty counts as unset, a relative XDG_DATA_HOME is passed over, and
    // with nothing to go on the result is an empty path.
    const struct {
        const char* flag;
        Env env;
        const char* expected;
    } cases[] = {
        {"/x/flag.sqlite3", {{"IRONSHIFT_PREFS", "/x/env"}, {"HOME", "/h"}}, "/x/flag.sqlite3"},
        {"", {{"IRONSHIFT_PREFS", "/x/env"}, {"XDG_DATA_HOME", "/d"}}, "/x/env"},
        {"", {{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, "/d/ironshift/prefs.sqlite3"},
        {"",
         {{"IRONSHIFT_PREFS", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share/ironshift/prefs.sqlite3"},
        {"",
         {{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/h"}},
         "/h/.local/share/ironshift/prefs.sqlite3"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        // Stands in for the real environment, so the results do not depend on the machine. It
        // returns null for an unset name and an empty string for an empty one, and its pointers
        // stay valid as long as the table of cases.
        EnvLookup lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(resolvePrefsPath(c.flag, lookup), fs::path(c.expected)) << c.expected;
    }
}

TEST(PrefsPath, AStoreWithNoPlaceIsAnError) {
    std::string error;
    // An empty path is what resolvePrefsPath gives when no variable helps, so the error has to
    // name HOME as something to set.
    EXPECT_FALSE(PrefsStore::open({}, error));
    EXPECT_NE(error.find("HOME"), std::string::npos);
}

}  // namespace
}  // namespace iron
