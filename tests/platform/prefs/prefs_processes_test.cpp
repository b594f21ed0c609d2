// Several games on one store at once, and a game killed in the middle of a payout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <thread>

#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_files.h"
#include "testkit/processes.h"

namespace iron {
namespace {

namespace fs = std::filesystem;
using testfiles::openStore;
using testfiles::PrefsTempDir;
using testfiles::readBytes;
using testfiles::writeBytes;

/// Opens the store in a child; on failure keeps the reason in `<dir>/child<index>.txt`.
std::unique_ptr<PrefsStore> openInChild(const fs::path& dir, const fs::path& path, int index) {
    std::string error;
    auto store = PrefsStore::open(path, error);
    if (!store) writeBytes(dir / ("child" + std::to_string(index) + ".txt"), error);
    return store;
}

/// What the children that failed said, one line each.
std::string childErrors(const PrefsTempDir& dir) {
    std::string all;
    for (const auto& f : fs::directory_iterator(dir.path()))
        if (f.path().filename().string().starts_with("child"))
            all += f.path().filename().string() + ": " + readBytes(f.path()) + "\n";
    return all;
}

/// One child's game: its own key, then a joint read-and-add of a counter all of them share.
int writeOwnKeyAndCount(const PrefsTempDir& dir, const fs::path& path, int index) {
    auto store = openInChild(dir.path(), path, index);
    if (!store) return 1;
    try {
        store->write("Child" + std::to_string(index), index);
        store->commitTogether([&] { store->write("Runs", store->read("Runs", 0) + 1); });
    } catch (const PrefsError& e) {
        writeBytes(dir / ("child" + std::to_string(index) + ".txt"), e.what());
        return 1;
    }
    return 0;
}

void expectEveryChildsWrite(const fs::path& path, int children) {
    auto store = openStore(path);
    ASSERT_TRUE(store);
    for (int i = 0; i < children; ++i)
        EXPECT_EQ(store->read("Child" + std::to_string(i), -1), i) << "child " << i;
    EXPECT_EQ(store->read("Runs", 0), children);
}

TEST(PrefsProcesses, ManyGamesCreatingOneNewStoreAllOpenItAndKeepEveryWrite) {
    constexpr int kRounds = 6, kChildren = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PrefsTempDir dir;
        const fs::path path = dir / "data/ironshift/prefs.sqlite3";
        auto statuses = test::runInChildren(kChildren, 0, [&](int i, test::Rendezvous&) {
            return writeOwnKeyAndCount(dir, path, i);
        });
        EXPECT_EQ(statuses, std::vector<int>(kChildren, 0)) << childErrors(dir);
        EXPECT_EQ(childErrors(dir).find("not an error"), std::string::npos);
        expectEveryChildsWrite(path, kChildren);
    }
}

TEST(PrefsProcesses, GamesFindingOneDamagedFileMoveOnlyItAsideAndKeepEveryWrite) {
    constexpr int kRounds = 10, kChildren = 8;
    const std::string garbage = std::string(5000, '\x07') + "not a database";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PrefsTempDir dir;
        const fs::path path = dir / "prefs.sqlite3";
        writeBytes(path, garbage);
        auto statuses = test::runInChildren(kChildren, 0, [&](int i, test::Rendezvous&) {
            return writeOwnKeyAndCount(dir, path, i);
        });
        EXPECT_EQ(statuses, std::vector<int>(kChildren, 0)) << childErrors(dir);
        expectEveryChildsWrite(path, kChildren);
        std::vector<fs::path> copies;
        for (const auto& f : fs::directory_iterator(dir.path())) {
            const std::string name = f.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                copies.push_back(f.path());
        }
        ASSERT_EQ(copies.size(), 1u) << "moved aside once";
        EXPECT_TRUE(readBytes(copies[0]) == garbage) << "moved aside as it was";
    }
}

// ---- a disk that takes no more

/// In a child whose files cannot grow (as on a full disk): what the store does with a write
/// and with a payout. 0 when it refused both, said why, and kept what was there.
int writeToAFullDisk(const fs::path& path) {
    std::string error;
    auto store = PrefsStore::open(path, error);
    if (!store) return 1;
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
    rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    if (!store->notSaved().empty()) return 3;
    try {
        store->write("TotalCash", 900);
        return 4;
    } catch (const PrefsError&) {
    }
    if (store->notSaved().find(path.string()) == std::string::npos) return 5;
    try {
        store->commitTogether([&] { store->write("TotalCoins", 600); });
        return 6;
    } catch (const PrefsError&) {
    }
    return store->read("TotalCash", 0) == 200 && store->read("TotalCoins", 0) == 0 ? 0 : 7;
}

TEST(PrefsProcesses, WritesAFullDiskRefusesFailAndTheStoreSaysProgressWasNotSaved) {
    PrefsTempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    {
        auto store = openStore(path);
        for (int i = 0; i < 50; ++i) store->write("Filler" + std::to_string(i), i);
        store->write("TotalCash", 200);
    }
    auto statuses =
        test::runInChildren(1, 0, [&](int, test::Rendezvous&) { return writeToAFullDisk(path); });
    EXPECT_EQ(statuses, std::vector<int>{0});
    EXPECT_EQ(openStore(path)->read("TotalCash", 0), 200);
}

// ---- killed in the middle of a payout

/// A battle's payout, over and over: the payout count, both wallets and the unlock always
/// agree. After each commit the child tells the parent the count that landed.
[[noreturn]] void payForever(const fs::path& path, int told) {
    std::string error;
    auto store = PrefsStore::open(path, error);
    if (!store) ::_exit(1);
    for (;;) {
        int32_t n = 0;
        store->commitTogether([&] {
            n = store->read("Payouts", 0) + 1;
            store->write("TotalCash", 200 + 200 * n);
            store->write("TotalCoins", 100 * n);
            store->write("LevelCompleted1", n + 1);
            store->write("Payouts", n);
        });
        if (::write(told, &n, sizeof n) != sizeof n) ::_exit(2);
    }
}

/// The last count the child said had landed, or 0.
int32_t lastTold(int fd) {
    int32_t last = 0, n = 0;
    while (::read(fd, &n, sizeof n) == sizeof n) last = n;
    return last;
}

std::string integrity(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefsProcesses, AGameKilledInTheMiddleOfAPayoutLeavesAllOfItOrNone) {
    constexpr int kRounds = 50;
    PrefsTempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    openStore(path);
    std::mt19937 random(15);
    std::uniform_int_distribution<int> delayMs(2, 40);
    int32_t landed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const int pid = ::fork();
        if (pid == 0) {
            ::close(told[0]);
            payForever(path, told[1]);
        }
        ::close(told[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(test::waitForChild(pid), 128 + SIGKILL);
        const int32_t reported = lastTold(told[0]);
        ::close(told[0]);

        ASSERT_EQ(integrity(path), "ok");
        std::string error;
        auto store = PrefsStore::open(path, error);
        ASSERT_TRUE(store) << error;
        ASSERT_FALSE(store->damagedCopy());
        const int32_t n = store->read("Payouts", 0);
        // Every payout the game saw land is there; the one it was killed in is whole or absent.
        EXPECT_GE(n, std::max(landed, reported));
        EXPECT_LE(n, std::max(landed, reported) + 1);
        EXPECT_EQ(store->read("TotalCash", 200), 200 + 200 * n);
        EXPECT_EQ(store->read("TotalCoins", 0), 100 * n);
        EXPECT_EQ(store->read("LevelCompleted1", 1), n + 1);
        landed = n;
    }
    EXPECT_GT(landed, 0) << "the children were killed before they ever paid";
}

}  // namespace
}  // namespace iron
