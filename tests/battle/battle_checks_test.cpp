// `ironshift check` reports a battle scene whose coin spawn points cannot serve every draw.
#include "battle/battle_checks.h"

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "platform/data/data.h"

namespace iron {
namespace {

std::string scenesDir() {
    return std::string(IRON_FIXTURES_DIR) + "/battle/assets";
}

/// The check's line, or empty. (The fixtures leave the manager's other fields unset, which
/// the check command reports too.)
std::string coinPointsLine(const CheckReport& report) {
    for (const auto& p : report.problems)
        if (p.pointer.ends_with("/CoinsPositions") && p.message.starts_with("has")) return p.text();
    return {};
}

TEST(BattleChecks, FewerThanFortyThreeCoinSpawnPointsAreReported) {
    test::resetForBattleTest();
    CheckReport few = checkFiles({scenesDir() + "/scenes/FewCoinPoints.json"}, scenesDir());
    const std::string file = scenesDir() + "/scenes/FewCoinPoints.json";
    EXPECT_EQ(coinPointsLine(few),
              file +
                  ": /objects/0/components/0/CoinsPositions: has 12 coin spawn points, "
                  "fewer than the 43 a battle may scatter");
    CheckReport enough = checkFiles({scenesDir() + "/scenes/EnoughCoinPoints.json"}, scenesDir());
    EXPECT_EQ(coinPointsLine(enough), "");
}

}  // namespace
}  // namespace iron
