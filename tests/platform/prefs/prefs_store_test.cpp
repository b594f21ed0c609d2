// The store's reads, writes, joint commits, composed keys and the shared store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <stdexcept>

#include "platform/core/assert.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_files.h"

namespace iron {
namespace {

using testfiles::openStore;
using testfiles::PrefsTempDir;

TEST(PrefsStore, ReadReturnsTheDefaultAndNeverWritesIt) {
    PrefsTempDir dir;
    auto store = openStore(dir / "prefs.sqlite3");
    EXPECT_EQ(store->read("TotalCash", 200), 200);
    EXPECT_EQ(store->read("TotalCash", 0), 0);  // the first read left nothing behind
    EXPECT_TRUE(store->entries().empty());
    // Reopening checks the file itself, in case a default was written but not listed by the first
    // store.
    store.reset();
    EXPECT_TRUE(openStore(dir / "prefs.sqlite3")->entries().empty());
}

TEST(PrefsStore, TheAfterCommitHookRunsOncePerCommitThatReachedTheFile) {
    PrefsTempDir dir;
    auto store = openStore(dir / "prefs.sqlite3");
    int commits = 0;
    int seenCash = 0;
    // The hook is set on the class and not on one store, so it needs its own way to reach the
    // store it reads.
    PrefsStore* raw = store.get();
    PrefsStore::setAfterCommit([&] {
        ++commits;
        seenCash = raw->read("TotalCash", 0);  // what the hook copies is already committed
    });
    // A write outside commitTogether is a commit of its own and runs the hook once.
    store->write("TotalCash", 300);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(seenCash, 300);

    store->commitTogether([&] {
        store->write("TotalCash", 1100);
        // The inner call ends without running the hook, because its writes land only with the
        // outer commit. All three writes together take the count from 1 to 2.
        store->commitTogether([&] { store->write("TotalCoins", 200); });
        store->write("LevelCompleted1", 2);
        EXPECT_EQ(commits, 1) << "nothing is kept halfway through a payout";
    });
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(seenCash, 1100);

    // The exception must come out of commitTogether unchanged, and the undone write must not run
    // the hook.
    EXPECT_THROW(store->commitTogether([&] {
        store->write("TotalCash", 0);
        throw std::runtime_error("purchase refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(commits, 2) << "an undone commit copies nothing";

    PrefsStore::inMemory()->write("TotalCash", 5);
    EXPECT_EQ(commits, 2) << "an in-memory store has no file to keep";
    // The hook captures this test's locals by reference, so it has to be removed before they go
    // out of scope. The write that follows shows that it is gone.
    PrefsStore::setAfterCommit(nullptr);
    store->write("TotalCash", 1);
    EXPECT_EQ(commits, 2);
}

TEST(PrefsStore, AWriteIsSeenByLaterReadsAndByTheNextStore) {
    PrefsTempDir dir;
    auto first = openStore(dir / "prefs.sqlite3");
    first->write("TotalCash", 900);
    EXPECT_EQ(first->read("TotalCash", 200), 900);
    first->write("TotalCash", 700);  // replaces
    // The first store is closed, so the replaced value must come from the file and not from
    // memory.
    first.reset();
    EXPECT_EQ(openStore(dir / "prefs.sqlite3")->read("TotalCash", 200), 700);
}

TEST(PrefsStore, ReadsGoToTheFileSoAnotherWritersChangesShowAtOnce) {
    PrefsTempDir dir;
    auto game = openStore(dir / "prefs.sqlite3");
    // Two stores are open on one file at the same time. The first read by game comes before the
    // write by tool, so a value cached by game would show as a stale 0.
    auto tool = openStore(dir / "prefs.sqlite3");
    EXPECT_EQ(game->read("TotalCoins", 0), 0);
    tool->write("TotalCoins", 600);
    EXPECT_EQ(game->read("TotalCoins", 0), 600);
}

TEST(PrefsStore, KeepsEvery32BitValueAndAnyKeyText) {
    const std::pair<std::string, int32_t> cases[] = {
        {"Min", std::numeric_limits<int32_t>::min()},
        {"Max", std::numeric_limits<int32_t>::max()},
        {"Zero", 0},
        {"", 5},
        {"key with spaces and ünïcode", 6},
        {"x'); DROP TABLE prefs; --", 7},
        {std::string("nul\0inside", 10), 8},
    };
    PrefsTempDir dir;
    {
        auto store = openStore(dir / "prefs.sqlite3");
        for (const auto& [key, value] : cases) store->write(key, value);
    }
    auto store = openStore(dir / "prefs.sqlite3");
    // The default of -1 is not among the stored values, so a lost key cannot pass as a match.
    for (const auto& [key, value] : cases) EXPECT_EQ(store->read(key, -1), value) << key;
    EXPECT_EQ(store->entries().size(), std::size(cases));
    EXPECT_EQ(store->read("nul", -1), -1);  // the whole key counts, not up to the NUL
}

TEST(PrefsStore, EntriesListEveryKeyInKeyOrder) {
    auto store = PrefsStore::inMemory();
    store->write("TotalCoins", 600);
    store->write("GunUnlcked0", 1);
    store->write("TotalCash", 800);
    // The expected order differs from the order of writing, and TotalCash comes before TotalCoins
    // because a sorts before o.
    std::vector<PrefsEntry> expected = {
        {"GunUnlcked0", 1}, {"TotalCash", 800}, {"TotalCoins", 600}};
    EXPECT_EQ(store->entries(), expected);
}

TEST(PrefsStore, TheTableRefusesValuesThatAreNot32BitIntegers) {
    // Outside tools write the same file; what they put there must still read as an int32.
    PrefsTempDir dir;
    // Opened and closed only to create the file and its table.
    openStore(dir / "prefs.sqlite3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // These inserts go straight through SQLite, so the table itself has to refuse them. 4294967296
    // is 2 to the power 32, too large for 32 bits; the others are text and a fraction.
    for (const char* sql :
         {"INSERT INTO prefs VALUES ('Big', 4294967296)",
          "INSERT INTO prefs VALUES ('Text', 'abc')", "INSERT INTO prefs VALUES ('Real', 3.5)"})
        EXPECT_NE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

TEST(PrefsStore, CommitTogetherLandsAllWritesAtTheEnd) {
    PrefsTempDir dir;
    auto game = openStore(dir / "prefs.sqlite3");
    // A second store on the same file plays the outside reader. During the work it still gets its
    // default of 200, and after the commit it sees both values.
    auto other = openStore(dir / "prefs.sqlite3");
    game->commitTogether([&] {
        game->write("TotalCash", 800);
        game->write("LevelCompleted1", 2);
        EXPECT_EQ(game->read("TotalCash", 200), 800);   // the work sees its own writes
        EXPECT_EQ(other->read("TotalCash", 200), 200);  // nobody else does yet
    });
    EXPECT_EQ(other->read("TotalCash", 200), 800);
    EXPECT_EQ(other->read("LevelCompleted1", 1), 2);
}

TEST(PrefsStore, CommitTogetherLandsNothingWhenTheWorkThrows) {
    PrefsTempDir dir;
    auto store = openStore(dir / "prefs.sqlite3");
    store->write("TotalCash", 200);
    // Both writes are made before the throw, so the test covers undoing an overwritten value as
    // well as a new key.
    auto failedPurchase = [&] {
        store->write("TotalCash", 50);
        store->write("GunUnlcked3", 1);
        throw std::runtime_error("purchase failed");
    };
    EXPECT_THROW(store->commitTogether(failedPurchase), std::runtime_error);
    EXPECT_EQ(store->read("TotalCash", 0), 200);
    EXPECT_EQ(store->read("GunUnlcked3", 0), 0);
    store->write("TotalCoins", 5);  // and the store goes on working
    store.reset();
    auto reopened = openStore(dir / "prefs.sqlite3");
    // The reopened file holds the earlier cash and the later coins, with no trace of the gun key
    // from the failed work.
    EXPECT_EQ(reopened->entries(),
              (std::vector<PrefsEntry>{{"TotalCash", 200}, {"TotalCoins", 5}}));
}

TEST(PrefsStore, AnInnerCommitTogetherThatThrowsUndoesOnlyItsOwnWrites) {
    auto store = PrefsStore::inMemory();
    store->commitTogether([&] {
        store->write("TotalCash", 800);
        // The exception is caught inside the outer work. If it got out, the outer commit would be
        // undone as well and the cash lost.
        try {
            store->commitTogether([&] {
                store->write("TotalCoins", 600);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        // A further inner commit after the failed one must still land, so the undo has not spoiled
        // the outer commit.
        store->commitTogether([&] { store->write("LevelCompleted1", 2); });
    });
    EXPECT_EQ(store->entries(),
              (std::vector<PrefsEntry>{{"LevelCompleted1", 2}, {"TotalCash", 800}}));
}

// The number is joined as plain decimal text with no separator or padding, so 10 gives
// GunUnlcked10. The last case is the largest 32-bit int.
TEST(ComposedKey, AppendsTheDecimalNumberWithNothingBetween) {
    const struct {
        const char* prefix;
        int number;
        const char* key;
    } cases[] = {
        {"LevelCompleted", 2, "LevelCompleted2"},
        {"GunUnlcked", 0, "GunUnlcked0"},
        {"GunUnlcked", 10, "GunUnlcked10"},
        {"GunUnlcked", 2147483647, "GunUnlcked2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(composedKey(c.prefix, c.number), c.key);
}

TEST(ComposedKey, ANegativeNumberFailsTheAssertionAndGivesTheKeyOf0) {
    int failures = 0;
    // The counting handler takes the place of the current one, so the failed assertion is only
    // counted and composedKey goes on to return a key.
    auto previous = setAssertHandler([&](auto, auto, auto, auto) { ++failures; });
    EXPECT_EQ(composedKey("GunUnlcked", -1), "GunUnlcked0");
    // Put back before the count is checked, so later tests get their usual handler.
    setAssertHandler(std::move(previous));
    EXPECT_EQ(failures, 1);
}

TEST(SharedPrefsStore, StartsInMemoryAndCanBeReplacedAndReset) {
    // The shared store is global to the process, so this clears whatever an earlier test may have
    // left in it.
    PrefsStore::resetShared();
    EXPECT_TRUE(PrefsStore::shared().path().empty());
    PrefsStore::shared().write("Mode", 2);

    PrefsTempDir dir;
    // setShared hands the old store back to the caller. It stays usable through previous and still
    // holds the Mode of 2.
    auto previous = PrefsStore::setShared(openStore(dir / "prefs.sqlite3"));
    EXPECT_EQ(previous->read("Mode", 1), 2);
    EXPECT_EQ(PrefsStore::shared().path(), dir / "prefs.sqlite3");
    // Replacing the store carries nothing over: Mode is not in the new file, so the default of 1
    // comes back.
    EXPECT_EQ(PrefsStore::shared().read("Mode", 1), 1);

    // Gives a new empty store and does not bring back the earlier one with its Mode. It also
    // leaves later tests without a shared store in a directory that is about to be removed.
    PrefsStore::resetShared();
    EXPECT_TRUE(PrefsStore::shared().path().empty());
    EXPECT_TRUE(PrefsStore::shared().entries().empty());
}

}  // namespace
}  // namespace iron
