// The garage: first display, browsing with wrap-around, the new badge, buying with both wallets,
// selecting.
#include "menus/vehicle_selection_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus_fixture.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_files.h"

namespace iron {
namespace {

using test::MenuHarness;
using test::MenuOptions;

/// The vehicles whose model is shown, and whose label is.
std::vector<int> shownModels(const test::Menu& m) {
    // Reads the models only; labels are checked through m.names. Indices come out in ascending
    // order, so comparing with a one-element vector also proves that the other models are hidden.
    std::vector<int> out;
    for (size_t i = 0; i < m.tanks.size(); ++i)
        if (m.tanks[i]->activeSelf()) out.push_back(int(i));
    return out;
}

/// Buy and lock shown, select hidden: the vehicle on show is not owned.
void expectOwned(const test::Menu& m, bool owned) {
    EXPECT_EQ(m.selectBtn->activeSelf(), owned);
    EXPECT_EQ(m.buyBtn->activeSelf(), !owned);
    EXPECT_EQ(m.lockedImage->activeSelf(), !owned);
}

TEST(Garage, FirstRunShowsVehicleZeroOwnedWithTheDefaultWallets) {
    MenuHarness run;
    run.toGarage();
    const auto& m = run.m;
    EXPECT_EQ(VehicleSelectionController::instance.get(), m.garage);
    EXPECT_EQ(m.garage->thisSource.get(), m.garage->object().get<AudioSource>());
    // The fallback is 0, so a 1 shows that the entry was written on the way here: vehicle 0 is
    // given to the player.
    EXPECT_EQ(PrefsStore::shared().read("GunUnlcked0", 0), 1);
    EXPECT_EQ(shownModels(m), std::vector<int>{0});
    expectOwned(m, true);
    EXPECT_FALSE(m.newTag->activeSelf());
    // Nothing is stored for the wallets here, so 200 and 0 are the values a missing entry reads
    // as.
    EXPECT_EQ(m.garageCash->text, "200");
    EXPECT_EQ(m.garageCoins->text, "0");
    // The fixture's stats are 10, 20, 30 and 40 plus the vehicle's index, so a mixed-up bar shows;
    // vehicle 3 further down has 13, 23, 33 and 43.
    EXPECT_EQ(m.weight->value(), 10);
    EXPECT_EQ(m.speed->value(), 20);
    EXPECT_EQ(m.range->value(), 30);
    EXPECT_EQ(m.armor->value(), 40);
    EXPECT_EQ(m.truckCash->text, "0");
    EXPECT_EQ(m.truckCoins->text, "0");
}

TEST(Garage, StartsAtVehicleZeroWhateverIsEquipped) {
    MenuHarness run(MenuOptions{.stored = {{"Equiped", 99}}});
    run.toGarage();
    EXPECT_EQ(run.m.garage->pointer, 0);
    EXPECT_EQ(shownModels(run.m), std::vector<int>{0});
}

TEST(Garage, BrowsingWrapsBothWaysAndShowsOnlyTheVehicleOnShow) {
    MenuHarness run;
    run.toGarage();
    const auto& m = run.m;
    // The fixture makes eight vehicles by default, so one step back from 0 lands on 7.
    m.garage->BtnActions("previous");
    EXPECT_EQ(m.garage->pointer, 7);
    EXPECT_EQ(shownModels(m), std::vector<int>{7});
    EXPECT_TRUE(m.names[7]->activeSelf());
    EXPECT_TRUE(m.newTag->activeSelf());
    m.garage->BtnActions("next");
    EXPECT_EQ(m.garage->pointer, 0);
    EXPECT_EQ(shownModels(m), std::vector<int>{0});
    EXPECT_FALSE(m.newTag->activeSelf());
    for (size_t i = 1; i < m.names.size(); ++i) EXPECT_FALSE(m.names[i]->activeSelf()) << i;
}

TEST(Garage, TheNewBadgeShowsOnVehiclesSixAndSevenOnly) {
    // Ten vehicles put 8 and 9 after the badged pair, which shows that the badge has an upper end
    // as well.
    MenuHarness run(MenuOptions{.vehicles = 10});
    run.toGarage();
    std::vector<int> badged;
    for (int i = 0; i < 10; ++i) {
        // Read before moving on, so the loop sees vehicles 0 to 9 once each.
        if (run.m.newTag->activeSelf()) badged.push_back(run.m.garage->pointer);
        run.m.garage->BtnActions("next");
    }
    EXPECT_EQ(badged, (std::vector<int>{6, 7}));
}

TEST(Garage, AVehicleShowsItsStatsPricesAndWhetherItIsOwned) {
    MenuHarness run(MenuOptions{.stored = {{"GunUnlcked4", 1}}});
    run.toGarage();
    const auto& m = run.m;
    for (int i = 0; i < 3; ++i) m.garage->BtnActions("next");
    EXPECT_EQ(m.weight->value(), 13);
    EXPECT_EQ(m.speed->value(), 23);
    EXPECT_EQ(m.range->value(), 33);
    EXPECT_EQ(m.armor->value(), 43);
    EXPECT_EQ(m.truckCash->text, "300");
    EXPECT_EQ(m.truckCoins->text, "30");
    expectOwned(m, false);
    m.garage->BtnActions("next");
    expectOwned(m, true);
}

TEST(Garage, MarksOwnedAndEquippedHidesAnOwnedPriceAndNamesWhatItSells) {
    // Vehicle 1 owned and equipped, vehicle 2 owned, vehicle 3 for sale (300 cash, 30 coins).
    MenuHarness run(MenuOptions{.stored = {{"GunUnlcked1", 1},
                                           {"GunUnlcked2", 1},
                                           {"Equiped", 1},
                                           {"TotalCash", 900},
                                           {"TotalCoins", 90}}});
    const auto& m = run.m;
    auto mark = [&](const char* name) {
        SceneObject& o = run.h.scene().createObject(name, m.garagePanel);
        o.setActive(false);
        return &o;
    };
    SceneObject* owned = mark("OwnedTag");
    SceneObject* equipped = mark("EquippedTag");
    SceneObject* price = mark("Price");
    // Starts shown where the tags start hidden, so vehicle 0 passes only if the garage really
    // hides the price of an owned vehicle.
    price->setActive(true);
    Text& question = run.h.scene().createObject("Question", m.areSure).add<Text>();
    m.garage->OwnedTag = owned;
    m.garage->EquippedTag = equipped;
    m.garage->PriceBlock = price;
    m.garage->BuyQuestion = Ref<Text>(&question);
    // The question takes the vehicle's name from the text on its label.
    m.names[3]->add<Text>().text = "RHINO";
    // The references above are set first, because opening the garage already updates them for
    // vehicle 0.
    run.toGarage();

    struct Shown {
        bool owned, equipped, price;
    };
    // One row per vehicle from 0 to 3. Equipped wins over owned: vehicle 1 is both and shows just
    // the equipped tag.
    const Shown expected[] = {
        {true, false, false}, {false, true, false}, {true, false, false}, {false, false, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(owned->activeSelf(), expected[i].owned) << "vehicle " << i;
        EXPECT_EQ(equipped->activeSelf(), expected[i].equipped) << "vehicle " << i;
        EXPECT_EQ(price->activeSelf(), expected[i].price) << "vehicle " << i;
        // No step after the last row, so vehicle 3 is still on show for the purchase below.
        if (i < 3) m.garage->BtnActions("next");
    }
    m.garage->BtnActions("buy");
    EXPECT_EQ(question.text, "Buy RHINO for 300 cash and 30 coins?");
    m.garage->BtnActions("yes");
    EXPECT_TRUE(owned->activeSelf()) << "bought: owned, not yet equipped";
    EXPECT_FALSE(price->activeSelf());
}

TEST(Garage, TheArrowsSoundWhateverSoundSaysButClicksObeyIt) {
    MenuHarness run(MenuOptions{.stored = {{"Sound", 0}}});
    run.toGarage();
    // Drops what was heard on the way to the garage, leaving the three presses below.
    run.clearSound();
    run.m.garage->BtnActions("next");
    run.m.garage->BtnActions("previous");
    run.m.garage->BtnActions("buy");
    run.listen();
    EXPECT_EQ(run.out.playedClip("arrow").size(), 2u);
    EXPECT_EQ(run.clicks(), 0u);
}

struct BuyCase {
    int32_t cash, coins, priceCash, priceCoins;
    bool affordable;
};

// GoogleTest prints a failing parameter through this; "300/20 for 300/30" is a wallet of 300 cash
// and 20 coins against that price.
std::ostream& operator<<(std::ostream& os, const BuyCase& c) {
    return os << c.cash << "/" << c.coins << " for " << c.priceCash << "/" << c.priceCoins;
}

class Buy : public testing::TestWithParam<BuyCase> {};

TEST_P(Buy, BothWalletsMustCoverTheirPrice) {
    const BuyCase& c = GetParam();
    // Vehicle 0 is owned from the start, so the price under test sits at index 1, one step ahead.
    MenuHarness run(MenuOptions{.cash = {0, c.priceCash},
                                .coins = {0, c.priceCoins},
                                .stored = {{"TotalCash", c.cash}, {"TotalCoins", c.coins}}});
    run.toGarage();
    run.m.garage->BtnActions("next");
    // Taken after opening the garage, which writes an entry of its own, so the comparison covers
    // the buy press alone.
    const auto before = PrefsStore::shared().entries();
    run.m.garage->BtnActions("buy");
    EXPECT_EQ(run.m.areSure->activeSelf(), c.affordable);
    EXPECT_EQ(run.m.notEnough->activeSelf(), !c.affordable);
    EXPECT_EQ(PrefsStore::shared().entries(), before) << "asking writes nothing";
}

// The edges: exactly 300/30 is enough, and one short in either wallet is not. In the last row 1000
// cash cannot make up for one missing coin, and a cash price of 0 does not waive the coins.
INSTANTIATE_TEST_SUITE_P(
    Wallets, Buy,
    testing::Values(BuyCase{200, 0, 150, 0, true}, BuyCase{300, 30, 300, 30, true},
                    BuyCase{300, 20, 300, 30, false}, BuyCase{299, 30, 300, 30, false},
                    BuyCase{300, 29, 300, 30, false}, BuyCase{1000, 5, 0, 6, false}));

TEST(Garage, FirstRunBuyingAVehicleForOneHundredFiftyCashLeavesFifty) {
    // No TotalCash is stored, so the purchase has to start from the default of 200: 200 - 150 =
    // 50, and the result must be written back.
    MenuHarness run(MenuOptions{.cash = {0, 150}, .coins = {0, 0}});
    run.toGarage();
    const auto& m = run.m;
    m.garage->BtnActions("next");
    m.garage->BtnActions("buy");
    ASSERT_TRUE(m.areSure->activeSelf());
    // Clears the click of the buy press, so the count further down is for yes alone.
    run.clearSound();
    m.garage->BtnActions("yes");
    run.listen();
    auto& store = PrefsStore::shared();
    EXPECT_EQ(store.read("TotalCash", -1), 50);
    EXPECT_EQ(store.read("TotalCoins", -1), 0);
    EXPECT_EQ(store.read("GunUnlcked1", 0), 1);
    EXPECT_EQ(m.garageCash->text, "50");
    EXPECT_EQ(m.garageCoins->text, "0");
    EXPECT_FALSE(m.areSure->activeSelf());
    expectOwned(m, true);
    EXPECT_EQ(run.clicks(), 1u);
    EXPECT_EQ(store.read("Equiped", -1), -1) << "buying does not equip";

    // Owned from now on, also after browsing away and back.
    m.garage->BtnActions("next");
    m.garage->BtnActions("previous");
    expectOwned(m, true);
}

TEST(Garage, BuyingTakesBothPricesAtOnce) {
    MenuHarness run(MenuOptions{.cash = {0, 0, 700},
                                .coins = {0, 0, 40},
                                .stored = {{"TotalCash", 900}, {"TotalCoins", 45}}});
    run.toGarage();
    run.m.garage->BtnActions("next");
    run.m.garage->BtnActions("next");
    run.m.garage->BtnActions("buy");
    run.m.garage->BtnActions("yes");
    // Comparing the whole store also catches stray writes. The sums are 900 - 700 = 200 cash and
    // 45 - 40 = 5 coins; GunUnlcked0 was there before the purchase.
    EXPECT_EQ(PrefsStore::shared().entries(), (std::vector<PrefsEntry>{{"GunUnlcked0", 1},
                                                                       {"GunUnlcked2", 1},
                                                                       {"Mode", 1},
                                                                       {"TotalCash", 200},
                                                                       {"TotalCoins", 5}}));
}

TEST(Garage, YesChargesNothingWhenAnotherGameBoughtTheVehicleOrSpentTheMoneySinceBuy) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> otherGameWrote;
        int32_t cashAfter;
        bool owned;
    } cases[] = {
        {"bought it", {{"GunUnlcked1", 1}, {"TotalCash", 50}}, 50, true},
        {"spent the cash", {{"TotalCash", 100}}, 100, false},
        {"spent the coins", {{"TotalCoins", 0}}, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::PrefsTempDir dir;
        MenuHarness run(MenuOptions{.cash = {0, 150}, .coins = {0, 5}});
        // Two games have to share one store, so a file is used. It is set before toGarage(), so
        // the wallets shown are read from it.
        PrefsStore::setShared(testfiles::openStore(dir / "prefs.sqlite3"));
        // Missing coins read as 0, which would not cover the price of 5; the cash relies on the
        // default of 200.
        PrefsStore::shared().write("TotalCoins", 5);
        run.toGarage();
        run.m.garage->BtnActions("next");
        run.m.garage->BtnActions("buy");
        ASSERT_TRUE(run.m.areSure->activeSelf());

        // The other game writes after buy has found both wallets sufficient, so yes must go by the
        // store as it is now. In the second case 200 covered the price of 150 when asked, but 100
        // is left at the answer.
        auto otherGame = testfiles::openStore(dir / "prefs.sqlite3");
        for (const auto& [key, value] : c.otherGameWrote) otherGame->write(key, value);
        run.m.garage->BtnActions("yes");

        // Read through the other game's store, to prove what is in the file. The fallback of 200
        // serves the last case, where TotalCash was not written.
        EXPECT_EQ(otherGame->read("TotalCash", 200), c.cashAfter);
        EXPECT_EQ(otherGame->read("GunUnlcked1", 0), c.owned ? 1 : 0);
        EXPECT_EQ(run.m.garageCash->text, std::to_string(c.cashAfter));
        EXPECT_FALSE(run.m.areSure->activeSelf());
        // A vehicle that is already owned closes the question without complaint; too little money
        // opens the other panel.
        EXPECT_EQ(run.m.notEnough->activeSelf(), !c.owned);
        expectOwned(run.m, c.owned);
    }
}

TEST(Garage, VehicleTenIsOwnedUnderGunUnlcked10) {
    MenuHarness run(MenuOptions{.vehicles = 11});
    PrefsStore::shared().write("TotalCash", 5000);
    PrefsStore::shared().write("TotalCoins", 500);
    run.toGarage();
    run.m.garage->BtnActions("previous");
    ASSERT_EQ(run.m.garage->pointer, 10);
    run.m.garage->BtnActions("buy");
    run.m.garage->BtnActions("yes");
    EXPECT_EQ(PrefsStore::shared().read("GunUnlcked10", 0), 1);
    // The key ends in the plain index, with no leading zero.
    EXPECT_EQ(PrefsStore::shared().read("GunUnlcked010", 0), 0);
    // Vehicle 10 costs 1000 cash and 100 coins.
    EXPECT_EQ(PrefsStore::shared().read("TotalCash", 0), 4000);
    EXPECT_EQ(PrefsStore::shared().read("TotalCoins", 0), 400);
}

TEST(Garage, NoAndBackCloseTheirPanels) {
    MenuHarness run(MenuOptions{.stored = {{"TotalCash", 0}}});
    run.toGarage();
    run.m.garage->BtnActions("next");
    run.m.garage->BtnActions("buy");
    ASSERT_TRUE(run.m.notEnough->activeSelf());
    run.m.garage->BtnActions("back");
    EXPECT_FALSE(run.m.notEnough->activeSelf());
    // Opened by hand, since buy cannot open it with an empty wallet.
    run.m.areSure->setActive(true);
    run.m.garage->BtnActions("no");
    EXPECT_FALSE(run.m.areSure->activeSelf());
    EXPECT_EQ(PrefsStore::shared().read("GunUnlcked1", 0), 0);
}

TEST(Garage, SelectEquipsTheVehicleAndOpensTheLevelScreen) {
    MenuHarness run;
    run.toGarage();
    run.m.garage->BtnActions("previous");
    // So that the count of banner hides covers select alone.
    run.clearAds();
    run.m.garage->BtnActions("select");
    EXPECT_EQ(PrefsStore::shared().read("Equiped", -1), 7);
    EXPECT_TRUE(run.m.levelPanel->activeSelf());
    EXPECT_FALSE(run.m.garagePanel->activeSelf());
    EXPECT_EQ(run.bannerHides(), 1);

    // Coming back from the level screen keeps the vehicle on show.
    run.m.menu->BtnAction("back");
    run.h.step();
    // The first display starts at vehicle 0, but a return keeps the pointer.
    EXPECT_EQ(run.m.garage->pointer, 7);
    EXPECT_EQ(shownModels(run.m), std::vector<int>{7});
}

TEST(Garage, BackToTheEnvironmentsSwitchesToTheMenuMusicFromItsStart) {
    MenuHarness run;
    run.toGarage();
    ASSERT_EQ(run.m.music->clip.get(), run.m.selectionMusic.get());
    run.clearSound();
    run.m.garage->BtnActions("backmm");
    run.listen();
    EXPECT_FALSE(run.m.garagePanel->activeSelf());
    EXPECT_TRUE(run.m.modeSelection->activeSelf());
    EXPECT_EQ(run.m.music->clip.get(), run.m.menuMusic.get());
    EXPECT_TRUE(run.m.music->isPlaying());
    EXPECT_EQ(run.out.playedClip("menu_music").size(), 1u);
    EXPECT_EQ(run.clicks(), 1u);

    // And the settings' "back" now restarts it, since the source holds the menu music again.
    run.m.menu->BtnAction("back");
    run.m.menu->BtnAction("setting");
    run.m.menu->BtnAction("back");
    run.listen();
    // The recording was not cleared, so this is the start from backmm plus one from the settings;
    // the first back added none.
    EXPECT_EQ(run.out.playedClip("menu_music").size(), 2u);
}

TEST(Garage, UnlistedNamesDoNothing) {
    MenuHarness run;
    run.toGarage();
    run.clearSound();
    // Names match by exact case: "Next" and "SELECT" differ from working names in case alone.
    for (const char* name : {"Next", "SELECT", "", "backMM", "play"})
        run.m.garage->BtnActions(name);
    run.listen();
    EXPECT_EQ(run.m.garage->pointer, 0);
    EXPECT_TRUE(run.m.garagePanel->activeSelf());
    EXPECT_EQ(run.clicks(), 0u);
    EXPECT_TRUE(run.out.playedClip("arrow").empty());
}

TEST(Garage, AVehicleWithoutAPriceCannotBeBoughtAndSaysSo) {
    MenuHarness run;
    // Leaves entries for vehicles 0 and 1, so vehicle 7 is past the end of both lists.
    run.m.garage->CashToBuy.resize(2);
    run.m.garage->Fuel.resize(2);
    run.toGarage();
    run.m.garage->BtnActions("previous");
    EXPECT_TRUE(run.h.log().contains("Fuel has no entry for vehicle 7"));
    EXPECT_TRUE(run.h.log().contains("CashToBuy has no entry for vehicle 7"));
    run.m.garage->BtnActions("buy");
    // With no question open, yes must neither unlock nor charge.
    run.m.garage->BtnActions("yes");
    EXPECT_FALSE(run.m.areSure->activeSelf());
    EXPECT_FALSE(run.m.notEnough->activeSelf());
    EXPECT_EQ(PrefsStore::shared().read("GunUnlcked7", 0), 0);
    EXPECT_EQ(PrefsStore::shared().read("TotalCash", 200), 200);
    EXPECT_TRUE(run.h.log().contains("it cannot be bought"));
}

TEST(Garage, AnEmptyGarageSaysSoInsteadOfFailing) {
    MenuHarness run(MenuOptions{.vehicles = 0});
    run.toGarage();
    run.m.garage->BtnActions("next");
    run.m.garage->BtnActions("previous");
    run.m.garage->BtnActions("buy");
    EXPECT_TRUE(run.h.log().contains("the garage has no vehicles"));
    // With a count of zero there is nothing to wrap to, so the pointer has to stay where it is.
    EXPECT_EQ(run.m.garage->pointer, 0);
}

}  // namespace
}  // namespace iron
