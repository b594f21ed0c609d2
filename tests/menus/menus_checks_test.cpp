// `ironshift check` reports menu arrays that do not cover the level buttons or the garage's
// vehicles.
#include "menus/menus_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "platform/data/data.h"

namespace iron {
namespace {

std::string assetsDir() {
    return std::string(IRON_FIXTURES_DIR) + "/menus/assets";
}

/// The menus' own lines of a report (the fixtures leave most required fields unset, which
/// the check command reports too, as "must be set").
std::vector<std::string> menuLines(const CheckReport& report) {
    std::vector<std::string> out;
    for (const auto& p : report.problems)
        if (p.message.find("must be set") == std::string::npos)
            out.push_back(p.pointer + ": " + p.message);
    return out;
}

TEST(MenusChecks, ArraysThatDoNotMatchTheButtonsOrTheVehiclesAreReported) {
    test::resetForMenuTest();
    const CheckReport report =
        checkFiles({assetsDir() + "/scenes/MismatchedMenu.json"}, assetsDir());
    const std::vector<std::string> expected = {
        "/objects/0: MainMenuController needs two audio sources on its object (music, then "
        "clicks); it has 1",
        "/objects/1/components/0/LevelsLock: has 2 lock images for 3 level buttons; each level "
        "needs one",
        "/objects/2/components/0/Tires: has 1 entry for 2 vehicles in Tanks; every vehicle needs "
        "one",
        "/objects/2/components/0/CoinsToBuy: has 3 entries for 2 vehicles in Tanks; every vehicle "
        "needs one",
        "/objects/2/components/0/CashToBuy: gives vehicle 1 the price -150; a price cannot be "
        "negative",
    };
    std::vector<std::string> lines = menuLines(report);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(lines, sorted);
}

TEST(MenusChecks, AMenuThatCoversItsArraysPasses) {
    test::resetForMenuTest();
    const CheckReport report = checkFiles({assetsDir() + "/scenes/MatchingMenu.json"}, assetsDir());
    EXPECT_EQ(menuLines(report), std::vector<std::string>{});
}

}  // namespace
}  // namespace iron
