// The level screen: locks and wallets on each activation, the chosen level, the page arrows.
#include "menus/level_selection_controller.h"

#include <string>

#include "menus/menu_calls.h"
#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"

namespace iron {

// Shows the stored progress on the level screen and stores the level picked there. An activation
// writes the two wallets, then takes the environment from storedMode and sets the locks from that
// environment's unlocked count. SelectLevel saves the choice and marks it through the buttons'
// interactable flags. The two arrow handlers use the same flag to leave just the opposite arrow
// usable, and hand the page change to the animator.
int LevelSelectionController::storedMode() {
    const int32_t mode = progress::mode();
    if (mode >= 1 && mode <= 3) return mode;
    log::warning("stored \"Mode\" " + std::to_string(mode) +
                 " is not an environment (1 to 3); using the progress of environment 1");
    return 1;
}

void LevelSelectionController::onActivate() {
    IRON_REQUIRED(TotalCash).setText(std::to_string(progress::cash()));
    IRON_REQUIRED(TotalCoins).setText(std::to_string(progress::coins()));

    // Progress past the last button simply leaves every level open; progress below 1 can
    // only come from outside the game, and level 1 is always playable.
    const int32_t mode = storedMode();
    int32_t unlocked = progress::levelsUnlocked(mode);
    if (unlocked < 1) {
        log::warning("stored \"" + progress::composed(keys::LevelCompleted, mode) + "\" " +
                     std::to_string(unlocked) + " is below 1; showing level 1 open");
        // Also needed for the cast below: a negative count turned into size_t would be huge and
        // hide all the locks.
        unlocked = 1;
    }
    // With 3 levels unlocked, positions 0 to 2 hide their lock and position 3 onwards show it.
    // Empty entries are skipped.
    for (size_t i = 0; i < LevelsLock.size(); ++i)
        if (SceneObject* lock = LevelsLock[i].get()) lock->setActive(i >= size_t(unlocked));
}

void LevelSelectionController::SelectLevel(int level) {
    playMenuClick();
    progress::setLevelNo(level);
    // Freeing all the buttons first clears the earlier mark without having to remember which level
    // held it.
    for (const auto& b : Levels)
        if (Button* button = b.get()) button->interactable = true;
    // The chosen level's button shows its disabled look: that is how the screen marks it.
    const int64_t index = int64_t(level) - 1;
    // The index is 64-bit, so subtracting 1 can't overflow even for the lowest int. Level 1 picks
    // element 0; level 0 gives -1 and is turned away here.
    if (index < 0 || size_t(index) >= Levels.size()) {
        log::warning("LevelSelectionController on " + object().path() + ": SelectLevel(" +
                     std::to_string(level) + ") has no level button (there are " +
                     std::to_string(Levels.size()) + "); no button marked");
        return;
    }
    if (Button* chosen = Levels[size_t(index)].get()) chosen->interactable = false;
}

// Disabling the arrow just pressed means the page already shown can't be asked for again.
void LevelSelectionController::Righ() {
    IRON_REQUIRED(RightBtn).interactable = false;
    IRON_REQUIRED(LeftBtn).interactable = true;
    playMenuClick();
    IRON_REQUIRED(LSAnimator).setBool("IsRight", true);
}

void LevelSelectionController::Left() {
    IRON_REQUIRED(RightBtn).interactable = true;
    IRON_REQUIRED(LeftBtn).interactable = false;
    playMenuClick();
    IRON_REQUIRED(LSAnimator).setBool("IsRight", false);
}

void LevelSelectionController::describe(TypeBuilder<LevelSelectionController>& t) {
    t.field("Levels", &LevelSelectionController::Levels, FieldFlag::Required);
    t.field("LevelsLock", &LevelSelectionController::LevelsLock, FieldFlag::Required);
    t.field("TotalCash", &LevelSelectionController::TotalCash, FieldFlag::Required);
    t.field("TotalCoins", &LevelSelectionController::TotalCoins, FieldFlag::Required);
    t.field("LSAnimator", &LevelSelectionController::LSAnimator, FieldFlag::Required);
    t.field("LeftBtn", &LevelSelectionController::LeftBtn, FieldFlag::Required);
    t.field("RightBtn", &LevelSelectionController::RightBtn, FieldFlag::Required);
    t.method("SelectLevel", &LevelSelectionController::SelectLevel);
    t.method("Righ", &LevelSelectionController::Righ);
    t.method("Left", &LevelSelectionController::Left);
}

}  // namespace iron
