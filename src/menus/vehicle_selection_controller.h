// VehicleSelectionController: the garage: browse the vehicles, buy one with both wallets, select
// it.
//
// On the garage panel (`MainMenuController::VehicleSelectionPanel`), reached through
// `VehicleSelectionController::instance` (set on its first frame). Every garage button calls
// `BtnActions` with its own name. Ownership and money live in the preferences store; the
// vehicle on show (`pointer`) lives as long as the menu scene and starts at vehicle 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace iron {

class VehicleSelectionController : public Component {
  public:
    /// The garage of the running scene, set on its first frame.
    static inline Ref<VehicleSelectionController> instance;

    // ---- designer fields; every per-vehicle array has the length of `Tanks`
    /// The vehicle models in vehicle-index order (the index "Equiped" stores).
    std::vector<ObjectRef> Tanks;
    std::vector<ObjectRef> TanksName;
    ObjectRef LockedImage;
    ObjectRef BuyBtn;
    ObjectRef SelectBtn;
    /// The purchase confirmation, with "yes" and "no".
    ObjectRef AreSurePanel;
    /// The wallets do not cover the price; closed by "back".
    ObjectRef NotEnoughCashPanel;
    Ref<Slider> WeightSlider;
    Ref<Slider> SpeedSlider;
    Ref<Slider> ShootRangeSlider;
    Ref<Slider> ArmorSlider;
    /// Stat values shown as they are by Weight, Speed, ShootRange and Armor in that order.
    std::vector<int32_t> Fuel;
    std::vector<int32_t> Speed;
    std::vector<int32_t> Tires;
    std::vector<int32_t> Brakes;
    std::vector<int32_t> CashToBuy;
    std::vector<int32_t> CoinsToBuy;
    Ref<Text> TruckCashText;
    Ref<Text> TruckCoinsText;
    Ref<Text> TotalCash;
    Ref<Text> TotalCoins;
    /// Shown on vehicles 6 and 7 only.
    ObjectRef NewTag;
    /// Optional marks of the vehicle on show: owned, and the one stored as equipped; the
    /// price, hidden while the vehicle is owned; the purchase question, which names the
    /// vehicle (its label's text) and its price.
    ObjectRef OwnedTag;
    ObjectRef EquippedTag;
    ObjectRef PriceBlock;
    Ref<Text> BuyQuestion;
    /// The arrows' sound; it plays whatever "Sound" says.
    Media<AudioClip> ClickOtherClip;

    // ---- kept by the garage
    /// The audio source of the garage's own object, found on the first frame.
    Ref<AudioSource> thisSource;
    /// The vehicle on show.
    int32_t pointer = 0;

    /// Vehicle 0 owned, `instance`, wallets, and vehicle `pointer` on show.
    void onFirstFrame() override;
    /// Brings the owned and equipped marks up to date (a vehicle selected on the last visit).
    void onActivate() override;

    /// Every garage button by its name: "next", "previous", "select", "buy", "back",
    /// "backmm", "yes", "no"; other names do nothing.
    void BtnActions(std::string name);

    /// Shows vehicle `pointer`: its model and label, stats, prices, and buy or select.
    void ShowVehicle();
    /// `NewTag` on vehicles 6 and 7 only.
    void ApplyNewTag();

    static constexpr int kFirstNewVehicle = 6;
    static constexpr int kLastNewVehicle = 7;

    static void describe(TypeBuilder<VehicleSelectionController>& t);

  private:
    void showWallets();
    void showStatsAndPrices();
    void showOwned(bool owned);
    void showMarks(bool owned);
    void hideAllVehicles();
    /// The price of vehicle `pointer` in both wallets; false, with a warning, when the
    /// designer gave it none (it then cannot be bought).
    bool priceOf(int32_t& cash, int32_t& coins) const;
    void step(int by);
    void buy();
    void confirmPurchase();
};

}  // namespace iron
