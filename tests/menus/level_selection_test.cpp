// The level screen: locks by progress on every activation, wallets, the chosen level, the page
// arrows.
#include "menus/level_selection_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "menus_fixture.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

using test::MenuHarness;
using test::MenuOptions;

/// How many levels, from the first, are shown open; -1 when the locks are not a prefix.
int openLevels(const test::Menu& m) {
    // Counts hidden locks from the first level and stops at the first one shown. With locks 0 to 2
    // hidden and the rest shown, the result is 3.
    int open = 0;
    while (size_t(open) < m.locks.size() && !m.locks[size_t(open)]->activeSelf()) ++open;
    // Past the first shown lock, the others must be shown too. A hidden one further on is a gap,
    // and -1 matches no expected count.
    for (size_t i = size_t(open); i < m.locks.size(); ++i)
        if (!m.locks[i]->activeSelf()) return -1;
    return open;
}

struct LockCase {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> stored;
    int open;
    // True expects exactly one warning from the whole run and false expects none, so an unrelated
    // warning while the menu starts also fails the case.
    bool warns = false;
};

// googletest prints a failing parameter through this operator; without it the report would show
// raw bytes instead of the case's name.
std::ostream& operator<<(std::ostream& os, const LockCase& c) {
    return os << c.what;
}

class Locks : public testing::TestWithParam<LockCase> {};

TEST_P(Locks, LevelsPastTheEnvironmentsProgressAreLocked) {
    const LockCase& c = GetParam();
    // Coming from a battle opens the level screen on the first step, so the locks are worked out
    // from the stored keys without walking through the other panels.
    MenuHarness run(MenuOptions{.stored = c.stored, .fromGamePlay = true});
    run.h.step();
    EXPECT_EQ(openLevels(run.m), c.open);
    EXPECT_EQ(run.h.log().texts(LogLevel::Warning).size(), c.warns ? 1u : 0u);
}

// The progress key is "LevelCompleted" followed by the environment, and a missing "Mode" counts as
// 1. Progress 11 is capped at the fixture's 10 levels, while 0 or less opens level 1 with a
// warning. Mode 7 falls back to environment 1, so its own 5 is ignored and 3 levels open. The
// lowest int is spelled as a subtraction because 2147483648 does not fit an int before the minus
// applies.
INSTANTIATE_TEST_SUITE_P(
    Progress, Locks,
    testing::Values(
        LockCase{"first run", {}, 1}, LockCase{"first run, industrial", {{"Mode", 2}}, 1},
        LockCase{"first run, snow", {{"Mode", 3}}, 1},
        LockCase{"industrial at 4", {{"Mode", 2}, {"LevelCompleted2", 4}}, 4},
        LockCase{"desert with only industrial progress", {{"Mode", 1}, {"LevelCompleted2", 4}}, 1},
        LockCase{"snow has its own key",
                 {{"Mode", 3}, {"LevelCompleted3", 2}, {"LevelCompleted1", 7}},
                 2},
        LockCase{"past the last level", {{"LevelCompleted1", 11}}, 10},
        LockCase{"far past the last level", {{"LevelCompleted1", 2147483647}}, 10},
        LockCase{"progress 0 from outside", {{"LevelCompleted1", 0}}, 1, true},
        LockCase{"negative progress", {{"LevelCompleted1", -2147483647 - 1}}, 1, true},
        LockCase{"no such environment",
                 {{"Mode", 7}, {"LevelCompleted7", 5}, {"LevelCompleted1", 3}},
                 3,
                 true},
        LockCase{"negative environment", {{"Mode", -4}}, 1, true}));

TEST(LevelScreen, EveryActivationRefreshesTheLocksAndTheWallets) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    run.h.step();
    EXPECT_EQ(openLevels(run.m), 1);
    EXPECT_EQ(run.m.levelCash->text, "200");
    EXPECT_EQ(run.m.levelCoins->text, "0");

    // "back" hides the level screen in favour of the garage, so the later "select" is a real
    // second activation. The locks and texts are then read without a step in between: the refresh
    // has to happen inside that call.
    run.m.menu->BtnAction("back");
    run.h.step();
    auto& store = PrefsStore::shared();
    store.write("LevelCompleted1", 3);
    store.write("TotalCash", 950);
    store.write("TotalCoins", 70);
    run.m.garage->BtnActions("select");
    EXPECT_EQ(openLevels(run.m), 3);
    EXPECT_EQ(run.m.levelCash->text, "950");
    EXPECT_EQ(run.m.levelCoins->text, "70");
}

TEST(LevelScreen, EachVisitShowsTheStoredEnvironmentsTitleOnly) {
    for (int mode : {1, 2, 3, 9}) {
        MenuHarness run(MenuOptions{.stored = {{"Mode", mode}}, .fromGamePlay = true});
        std::vector<SceneObject*> titles;
        for (const char* name : {"Desert", "Industrial", "Snow"}) {
            // The fixture leaves EnvironmentTitles empty, so the titles are added here, before the
            // step that opens the level screen.
            titles.push_back(&run.m.levelPanel->createChild(name));
            run.m.levels->EnvironmentTitles.push_back(titles.back());
        }
        run.h.step();
        // An environment the game does not know shows the desert's progress, and its title.
        const int shown = mode <= 3 ? mode : 1;
        // Titles count from 0 and environments from 1: mode 2 expects only title 1, and mode 9
        // expects only title 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(titles[size_t(i)]->activeSelf(), i + 1 == shown) << mode << " " << i;
    }
}

TEST(LevelScreen, SelectLevelStoresTheLevelAndMarksOnlyItsButton) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    run.h.step();
    // Choosing level 3 must make button 7 pressable again, which the loop below checks at index 6.
    run.m.levelButtons[6]->interactable = false;  // an earlier choice
    run.clearSound();
    // Through the button, as the player presses it: its binding passes the level number.
    run.m.levelButtons[2]->press();
    run.listen();
    EXPECT_EQ(PrefsStore::shared().read("LevelNo", 0), 3);
    for (size_t i = 0; i < run.m.levelButtons.size(); ++i)
        EXPECT_EQ(run.m.levelButtons[i]->interactable, i != 2) << "button " << i;
    EXPECT_EQ(run.clicks(), 1u);
}

TEST(LevelScreen, SelectLevelDoesNotConsultTheLocks) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    run.h.step();
    // A fresh store opens level 1 only, so level 9 is still locked when it is chosen, and it is
    // stored all the same.
    run.m.levels->SelectLevel(9);
    EXPECT_EQ(PrefsStore::shared().read("LevelNo", 0), 9);
    EXPECT_TRUE(run.m.locks[8]->activeSelf());
}

TEST(LevelScreen, ALevelNumberWithoutAButtonIsStoredAndSaidSo) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    run.h.step();
    // With one button switched off beforehand, the loop shows that a number matching no button
    // still makes the whole row pressable.
    run.m.levelButtons[0]->interactable = false;
    for (int level : {11, 0}) {
        run.m.levels->SelectLevel(level);
        // Falling back to -1 tells a stored 0 apart from a missing key. The two numbers lie just
        // outside the ten buttons, one on each side.
        EXPECT_EQ(PrefsStore::shared().read("LevelNo", -1), level);
        for (Button* b : run.m.levelButtons) EXPECT_TRUE(b->interactable);
    }
    EXPECT_EQ(run.h.log().count("has no level button"), 2u);
}

TEST(LevelScreen, TheArrowsSwapWhichOneCanBePressedAndPickThePage) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    run.h.step();
    run.clearSound();
    // The fixture starts on the first page with the left arrow switched off, so this call has to
    // change both arrows.
    run.m.levels->Righ();
    EXPECT_FALSE(run.m.rightArrow->interactable);
    EXPECT_TRUE(run.m.leftArrow->interactable);
    EXPECT_TRUE(run.m.pages->getBool("IsRight"));
    run.m.levels->Left();
    EXPECT_TRUE(run.m.rightArrow->interactable);
    EXPECT_FALSE(run.m.leftArrow->interactable);
    EXPECT_FALSE(run.m.pages->getBool("IsRight"));
    run.listen();
    EXPECT_EQ(run.clicks(), 2u);
}

TEST(LevelScreen, WorksWithoutAMainMenuSilently) {
    MenuHarness run(MenuOptions{.fromGamePlay = true});
    run.h.step();
    // The click source sits on the same object and goes with the menu, so choosing a level and
    // turning the page must work without either.
    run.h.scene().remove(run.m.menu->object());
    run.m.levels->SelectLevel(2);
    run.m.levels->Righ();
    EXPECT_EQ(PrefsStore::shared().read("LevelNo", 0), 2);
    EXPECT_TRUE(run.m.pages->getBool("IsRight"));
}

}  // namespace
}  // namespace iron
