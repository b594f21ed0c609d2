// LevelSelectionController: the level screen: locks by progress, wallets, the chosen level, page
// arrows.
//
// On the level screen's panel (`MainMenuController::LevelSelectionPanel`). Each activation
// locks the levels not yet unlocked in the stored environment and refreshes the wallets.
// Level button i is bound to `SelectLevel(i + 1)`, the arrows to `Righ()` and `Left()`.
// Starting the battle and leaving the screen are the main menu's "select" and "back".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace iron {

class LevelSelectionController : public Component {
  public:
    // ---- designer fields
    /// One button per level, in level order: element i is level number i + 1.
    std::vector<Ref<Button>> Levels;
    /// One lock image per level position, in the order of `Levels`.
    std::vector<ObjectRef> LevelsLock;
    Ref<Text> TotalCash;
    Ref<Text> TotalCoins;
    /// Slides the level pages; its bool "IsRight" picks the right-hand page.
    Ref<AnimationController> LSAnimator;
    Ref<Button> LeftBtn;
    Ref<Button> RightBtn;
    /// Optional: one title per environment (desert, industrial, snow); each activation shows
    /// the stored environment's and hides the others.
    std::vector<ObjectRef> EnvironmentTitles;

    /// Wallets, the environment's title, then locks: level position i is locked while i is at
    /// least the number of unlocked levels of the stored environment.
    void onActivate() override;

    /// Stores `level` (1-based) as the chosen level and marks its button.
    void SelectLevel(int level);
    /// The right-hand page.
    void Righ();
    /// The left-hand page.
    void Left();

    /// The environment whose progress locks the levels: "Mode", or 1 with a warning when
    /// the store holds something that is not an environment.
    static int storedMode();

    static void describe(TypeBuilder<LevelSelectionController>& t);
};

}  // namespace iron
