// The garage: first frame, the vehicle on show, the new badge, and its buttons (browse, buy,
// select).
#include "menus/vehicle_selection_controller.h"

#include <string>

#include "menus/main_menu_controller.h"
#include "menus/menu_calls.h"
#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#include "progress/wallet.h"

namespace iron {

namespace {

}  // namespace

// Runs the garage: one index, `pointer`, decides which model, label, stats, price and buttons are
// on show. The first frame puts that index in range and draws the vehicle; after that `BtnActions`
// takes every button press by name. Browsing goes through `step`, which moves the index, hides
// everything and calls `ShowVehicle`. Buying takes two presses: "buy" checks the price and opens a
// panel, then "yes" checks again inside one store commit before it charges. Ownership, money and
// the equipped vehicle are read from the progress store each time, so the widgets hold no state of
// their own.
void VehicleSelectionController::onFirstFrame() {
    thisSource = Ref<AudioSource>(object().get<AudioSource>());
    // Vehicle 0 is every player's from the start.
    progress::setOwned(0);
    instance = Ref<VehicleSelectionController>(this);
    showWallets();

    // The sign is tested before the cast, since a negative index would turn into a huge `size_t`.
    // With 8 vehicles, 9 and -1 both fall back to 0. An empty `Tanks` lands here too, which is why
    // the model lookup below is guarded.
    if (pointer < 0 || size_t(pointer) >= Tanks.size()) {
        log::warning("VehicleSelectionController on " + object().path() + ": vehicle " +
                     std::to_string(pointer) + " is not among the " + std::to_string(Tanks.size()) +
                     " vehicles; showing vehicle 0");
        pointer = 0;
    }
    // Every model is hidden first, so exactly one is left on whatever the scene had switched on.
    for (const auto& tank : Tanks) setShown(tank, false);
    if (!Tanks.empty()) setShown(Tanks[size_t(pointer)], true);
    showStatsAndPrices();
    showOwned(progress::owns(pointer));
    ApplyNewTag();
}

void VehicleSelectionController::showWallets() {
    IRON_REQUIRED(TotalCash).setText(std::to_string(progress::cash()));
    IRON_REQUIRED(TotalCoins).setText(std::to_string(progress::coins()));
}

void VehicleSelectionController::ApplyNewTag() {
    IRON_REQUIRED(NewTag).setActive(pointer == kFirstNewVehicle || pointer == kLastNewVehicle);
}

// Clears the stage for `ShowVehicle`, which only switches things on.
void VehicleSelectionController::hideAllVehicles() {
    for (const auto& tank : Tanks) setShown(tank, false);
    for (const auto& name : TanksName) setShown(name, false);
}

// Buy button and lock against select button: the two sides are always opposite. The optional marks
// follow from the same flag.
void VehicleSelectionController::showOwned(bool owned) {
    IRON_REQUIRED(BuyBtn).setActive(!owned);
    IRON_REQUIRED(LockedImage).setActive(!owned);
    IRON_REQUIRED(SelectBtn).setActive(owned);
    showMarks(owned);
}

void VehicleSelectionController::showMarks(bool owned) {
    // Equipped counts only together with owned, so at most one of the three marks is on: price
    // when not owned, equipped when owned and stored as the choice, owned otherwise.
    const bool equipped = owned && progress::equipped() == pointer;
    if (SceneObject* o = OwnedTag.get()) o->setActive(owned && !equipped);
    if (SceneObject* o = EquippedTag.get()) o->setActive(equipped);
    if (SceneObject* o = PriceBlock.get()) o->setActive(!owned);
}

// "select" stores the choice and then closes the garage without redrawing it, so the marks are
// stale until the panel opens again. The range check skips an index that has no vehicle.
void VehicleSelectionController::onActivate() {
    if (pointer >= 0 && size_t(pointer) < Tanks.size()) showMarks(progress::owns(pointer));
}

// Each stat and price is looked up on its own, so one short array costs only its own widget an
// update and a warning; the others are still filled in.
void VehicleSelectionController::showStatsAndPrices() {
    const size_t p = size_t(pointer);
    // A short array leaves its bar or price as it was, and says so.
    auto entry = [&](const std::vector<int32_t>& array, const char* field, auto apply) {
        if (p < array.size()) {
            apply(array[p]);
            return;
        }
        log::warning("VehicleSelectionController on " + object().path() + ": " + field +
                     " has no entry for vehicle " + std::to_string(p) + " (it has " +
                     std::to_string(array.size()) + ")");
    };
    entry(Fuel, "Fuel", [&](int32_t v) { IRON_REQUIRED(WeightSlider).setValue(float(v)); });
    entry(Speed, "Speed", [&](int32_t v) { IRON_REQUIRED(SpeedSlider).setValue(float(v)); });
    entry(Tires, "Tires", [&](int32_t v) { IRON_REQUIRED(ShootRangeSlider).setValue(float(v)); });
    entry(Brakes, "Brakes", [&](int32_t v) { IRON_REQUIRED(ArmorSlider).setValue(float(v)); });
    entry(CashToBuy, "CashToBuy",
          [&](int32_t v) { IRON_REQUIRED(TruckCashText).setText(std::to_string(v)); });
    entry(CoinsToBuy, "CoinsToBuy",
          [&](int32_t v) { IRON_REQUIRED(TruckCoinsText).setText(std::to_string(v)); });
}

void VehicleSelectionController::ShowVehicle() {
    const size_t p = size_t(pointer);
    if (p < Tanks.size()) setShown(Tanks[p], true);
    if (p < TanksName.size()) setShown(TanksName[p], true);
    showStatsAndPrices();
    showOwned(progress::owns(pointer));
}

// Both arrays must reach the vehicle. With 8 cash prices and 7 coin prices, vehicle 7 has no price
// at all, and `cash` and `coins` keep the values the caller gave them.
bool VehicleSelectionController::priceOf(int32_t& cash, int32_t& coins) const {
    const size_t p = size_t(pointer);
    if (p < CashToBuy.size() && p < CoinsToBuy.size()) {
        cash = CashToBuy[p];
        coins = CoinsToBuy[p];
        return true;
    }
    log::warning("VehicleSelectionController on " + object().path() + ": vehicle " +
                 std::to_string(p) + " has no price (CashToBuy has " +
                 std::to_string(CashToBuy.size()) + " entries, CoinsToBuy " +
                 std::to_string(CoinsToBuy.size()) + "); it cannot be bought");
    return false;
}

// ---- buttons

void VehicleSelectionController::BtnActions(std::string name) {
    if (name == "next") {
        step(+1);
    } else if (name == "previous") {
        step(-1);
    } else if (name == "select") {
        playMenuClick();
        // Stored before the menu is looked up, so the choice is kept even when there is no menu to
        // move on to; the garage then stays open.
        progress::setEquipped(pointer);
        MainMenuController* menu = MainMenuController::instance.get();
        if (!menu) {
            log::error(
                "VehicleSelectionController on " + object().path() +
                ": the scene has no MainMenuController, so there is no level screen to go to");
            return;
        }
        menu->required(menu->LevelSelectionPanel, "LevelSelectionPanel").setActive(true);
        object().setActive(false);
        hideBannerAd();
    } else if (name == "buy") {
        playMenuClick();
        buy();
    } else if (name == "back") {
        playMenuClick();
        IRON_REQUIRED(NotEnoughCashPanel).setActive(false);
    } else if (name == "backmm") {
        playMenuClick();
        MainMenuController* menu = MainMenuController::instance.get();
        if (!menu) {
            log::error("VehicleSelectionController on " + object().path() +
                       ": the scene has no MainMenuController, so there is no environment screen "
                       "to go to");
            return;
        }
        object().setActive(false);
        menu->required(menu->ModeSelection, "ModeSelection").setActive(true);
        menu->playMusic(menu->MMClip);
    } else if (name == "yes") {
        playMenuClick();
        confirmPurchase();
    } else if (name == "no") {
        playMenuClick();
        IRON_REQUIRED(AreSurePanel).setActive(false);
    }
}

void VehicleSelectionController::step(int by) {
    if (AudioSource* s = thisSource.get()) s->playOneShot(ClickOtherClip);
    if (Tanks.empty()) {
        log::warning("VehicleSelectionController on " + object().path() +
                     ": the garage has no vehicles");
        return;
    }
    // Browsing wraps at both ends. With 8 vehicles `last` is 7: next from 7 gives 0, previous from
    // 0 gives 7. An index past the end, say 12, goes to 0 or 7 in the same way.
    const int32_t last = int32_t(Tanks.size()) - 1;
    if (by > 0)
        pointer = pointer >= last ? 0 : pointer + 1;
    else
        pointer = pointer <= 0 || pointer > last ? last : pointer - 1;
    ApplyNewTag();
    // Hiding must come before showing; the other way round the new vehicle would vanish with the
    // rest.
    hideAllVehicles();
    ShowVehicle();
}

// Takes no money; it only chooses which panel opens. At a price of 500 cash and 20 coins, a player
// with 900 cash and 19 coins gets the not-enough panel.
void VehicleSelectionController::buy() {
    int32_t cash = 0, coins = 0;
    if (!priceOf(cash, coins)) return;
    // Each wallet must cover its own price; a price met exactly can be paid and leaves 0.
    const bool affordable = progress::cash() >= cash && progress::coins() >= coins;
    if (Text* question = BuyQuestion.get(); question && affordable) {
        // The fallback stands when the label is absent, has no `Text` or is empty.
        std::string name = "this vehicle";
        if (size_t(pointer) < TanksName.size())
            if (SceneObject* label = TanksName[size_t(pointer)].get())
                if (const Text* t = label->get<Text>(); t && !t->text.empty()) name = t->text;
        question->setText("Buy " + name + " for " + std::to_string(cash) + " cash and " +
                          std::to_string(coins) + " coins?");
    }
    IRON_REQUIRED(affordable ? AreSurePanel : NotEnoughCashPanel).setActive(true);
}

void VehicleSelectionController::confirmPurchase() {
    int32_t cash = 0, coins = 0;
    if (!priceOf(cash, coins)) return;
    // Both wallets and the ownership land together: a crash never takes the money without
    // giving the vehicle. Another game on the same store may have bought this vehicle or spent
    // the money since "buy": what the store holds inside the purchase decides.
    PrefsStore& store = PrefsStore::shared();
    // Carries the outcome out of the commit: true when the vehicle was bought now or was already
    // owned, in which case nothing is charged; false when the wallets fell short.
    bool ownedNow = false;
    store.commitTogether([&] {
        ownedNow = progress::owns(pointer);
        if (ownedNow || progress::cash() < cash || progress::coins() < coins) return;
        // Widened before the minus sign, so no `int32_t` price can overflow when negated.
        progress::changeWallets(-int64_t(cash), -int64_t(coins));
        progress::setOwned(pointer);
        ownedNow = true;
    });
    // Redrawn whatever the outcome, because the store may hold other amounts than the ones on
    // screen.
    showWallets();
    IRON_REQUIRED(AreSurePanel).setActive(false);
    if (ownedNow)
        showOwned(true);
    else
        IRON_REQUIRED(NotEnoughCashPanel).setActive(true);
}

void VehicleSelectionController::describe(TypeBuilder<VehicleSelectionController>& t) {
    t.field("Tanks", &VehicleSelectionController::Tanks, FieldFlag::Required);
    t.field("TanksName", &VehicleSelectionController::TanksName, FieldFlag::Required);
    t.field("LockedImage", &VehicleSelectionController::LockedImage, FieldFlag::Required);
    t.field("BuyBtn", &VehicleSelectionController::BuyBtn, FieldFlag::Required);
    t.field("SelectBtn", &VehicleSelectionController::SelectBtn, FieldFlag::Required);
    t.field("AreSurePanel", &VehicleSelectionController::AreSurePanel, FieldFlag::Required);
    t.field("NotEnoughCashPanel", &VehicleSelectionController::NotEnoughCashPanel,
            FieldFlag::Required);
    t.field("WeightSlider", &VehicleSelectionController::WeightSlider, FieldFlag::Required);
    t.field("SpeedSlider", &VehicleSelectionController::SpeedSlider, FieldFlag::Required);
    t.field("ShootRangeSlider", &VehicleSelectionController::ShootRangeSlider, FieldFlag::Required);
    t.field("ArmorSlider", &VehicleSelectionController::ArmorSlider, FieldFlag::Required);
    t.field("Fuel", &VehicleSelectionController::Fuel, FieldFlag::Required);
    t.field("Speed", &VehicleSelectionController::Speed, FieldFlag::Required);
    t.field("Tires", &VehicleSelectionController::Tires, FieldFlag::Required);
    t.field("Brakes", &VehicleSelectionController::Brakes, FieldFlag::Required);
    t.field("CashToBuy", &VehicleSelectionController::CashToBuy, FieldFlag::Required);
    t.field("CoinsToBuy", &VehicleSelectionController::CoinsToBuy, FieldFlag::Required);
    t.field("TruckCashText", &VehicleSelectionController::TruckCashText, FieldFlag::Required);
    t.field("TruckCoinsText", &VehicleSelectionController::TruckCoinsText, FieldFlag::Required);
    t.field("TotalCash", &VehicleSelectionController::TotalCash, FieldFlag::Required);
    t.field("TotalCoins", &VehicleSelectionController::TotalCoins, FieldFlag::Required);
    t.field("NewTag", &VehicleSelectionController::NewTag, FieldFlag::Required);
    // The fields from here on are not marked required, and the code tests these optional
    // references with `get()` before using them.
    t.field("OwnedTag", &VehicleSelectionController::OwnedTag);
    t.field("EquippedTag", &VehicleSelectionController::EquippedTag);
    t.field("PriceBlock", &VehicleSelectionController::PriceBlock);
    t.field("BuyQuestion", &VehicleSelectionController::BuyQuestion);
    t.field("ClickOtherClip", &VehicleSelectionController::ClickOtherClip);
    // Any value set here is replaced on the first frame by the object's own source.
    t.field("thisSource", &VehicleSelectionController::thisSource);
    // Being a registered field, it can start at something other than 0, hence the range check on
    // the first frame.
    t.field("pointer", &VehicleSelectionController::pointer);
    t.method("BtnActions", &VehicleSelectionController::BtnActions);
}

}  // namespace iron
