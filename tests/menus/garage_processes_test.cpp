// Several games buying the same vehicle from one store at the same moment.
#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_files.h"
#include "testkit/processes.h"

namespace iron {
namespace {

namespace fs = std::filesystem;

/// One game: starts on the store (new to all of them), asks to buy vehicle 1, and confirms
/// when every game has seen the confirmation. Exit 0 when it saw the vehicle owned after "yes".
int buyVehicleOne(const fs::path& path, int index, test::Rendezvous& together) {
    test::MenuHarness run(test::MenuOptions{.cash = {0, 150}, .coins = {0, 0}});
    std::string error;
    auto store = PrefsStore::open(path, error);
    if (!store) return 1;
    PrefsStore::setShared(std::move(store));
    run.toGarage();
    run.m.garage->BtnActions("next");
    run.m.garage->BtnActions("buy");
    const bool asked = run.m.areSure->activeSelf();
    together.meet();  // every game has passed "buy" on 200 cash
    if (!asked) return 2;
    run.m.garage->BtnActions("yes");
    PrefsStore::shared().write("Child" + std::to_string(index), 1);
    return run.m.selectBtn->activeSelf() ? 0 : 3;
}

TEST(GarageProcesses, GamesBuyingOneVehicleAtOnceAreChargedOnceAndKeepEveryWrite) {
    constexpr int kRounds = 3, kGames = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testfiles::PrefsTempDir dir;
        const fs::path path = dir / "ironshift/prefs.sqlite3";
        auto statuses = test::runInChildren(
            kGames, 1, [&](int i, test::Rendezvous& r) { return buyVehicleOne(path, i, r); });
        EXPECT_EQ(statuses, std::vector<int>(kGames, 0));
        auto store = testfiles::openStore(path);
        EXPECT_EQ(store->read("TotalCash", 200), 50) << "200 cash, one vehicle of 150";
        EXPECT_EQ(store->read("GunUnlcked1", 0), 1);
        for (int i = 0; i < kGames; ++i) EXPECT_EQ(store->read("Child" + std::to_string(i), 0), 1);
    }
}

}  // namespace
}  // namespace iron
