// The loading screen: the bar climbs to 90 and jumps to 100; nothing starts without "continue".
#include "battle/loading_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "battle/battle.h"
#include "platform/engine/scene_object.h"
#include "testkit/harness.h"

namespace iron {
namespace {

/// Waits for the loader's worker, bounded so a broken loader fails the test instead of hanging it.
bool waitForBuild(const SceneLoad& load) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A load that cannot succeed must reach 0.9 as well, since the test with the unknown scene
    // name also waits here and expects true.
    while (load.progress() < 0.9f) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// Wires a LoadingController to a panel, a bar and a continue button, then activates it. Tests
// start a load, let the worker build, and step frames by hand, so the build's pace and the frames'
// pace are controlled separately.
class LoadingTest : public testing::Test {
  protected:
    LoadingTest() {
        registerBattleComponents();
        resetBattleState();
        loadingImage.setActive(false);
        auto& bar = h.make("ProgressSlider", &loadingImage).add<Slider>();
        bar.setMaxValue(100);
        // The menu is off while the controller is added and its fields are set. Activation comes
        // last because it hides the continue button, which needs StartToContinueBtn to be in
        // place.
        menu.setActive(false);
        controller = &menu.add<LoadingController>();
        controller->LoadingImage = &loadingImage;
        controller->StartToContinueBtn = &continueButton;
        controller->ProgressSlider = &bar;
        menu.setActive(true);
    }
    // A destructor's body runs before the members are destroyed. If an assertion ends a test
    // early, a worker still spinning in the slow builder is let go before the harness is torn
    // down.
    ~LoadingTest() override { release = true; }

    /// A battle scene whose build waits for `release`, halfway through.
    void registerSlowBattle() {
        // The builder spins until the flag changes, so it has to run off the thread that steps the
        // frames. On that thread, LoadLevel or step() would never return.
        h.engine().scenes().registerBuilder("GamePlay", [this](Scene& s) {
            reportLoadProgress(0.5f);
            while (!release.load()) std::this_thread::yield();
            s.createObject("Battle");
        });
    }
    float bar() const { return controller->ProgressSlider->value(); }

    // Declared before the harness and so destroyed after it. The builder reads this flag through
    // `this`, and it is atomic because the test's thread writes it while the worker polls it.
    std::atomic<bool> release{false};
    test::Harness h;
    SceneObject& loadingImage = h.make("LoadingImage");
    SceneObject& continueButton = h.make("StartToContinueBtn");
    SceneObject& menu = h.make("Loading");
    LoadingController* controller = nullptr;
};

TEST_F(LoadingTest, ActivationSetsTheInstanceAndHidesContinue) {
    EXPECT_EQ(LoadingController::instance.get(), controller);
    EXPECT_FALSE(continueButton.activeSelf());
}

TEST_F(LoadingTest, TheBarNeverShowsBetweenNinetyAndAHundredAndTheBattleWaitsForContinue) {
    registerSlowBattle();
    controller->LoadLevel("GamePlay");
    EXPECT_TRUE(loadingImage.activeSelf());
    auto checkBar = [&] {
        EXPECT_TRUE(bar() <= 90.0f || bar() == 100.0f) << "the bar showed " << bar();
    };
    // The build is held at 0.5 here, so these frames show a half-loaded bar and no button.
    h.step(5);
    checkBar();
    EXPECT_FALSE(continueButton.activeSelf());
    release = true;
    ASSERT_TRUE(waitForBuild(*controller->operatios));
    for (int i = 0; i < 120; ++i) {
        h.step();
        checkBar();
    }
    EXPECT_TRUE(continueButton.activeSelf());
    EXPECT_EQ(bar(), 100.0f);
    EXPECT_EQ(h.scene().name(), "Test") << "two seconds on, the battle still waits";
    EXPECT_FALSE(controller->operatios->isDone());

    // The finished scene is held back until this call, and the switch shows after the next step.
    controller->LoadNext();
    h.step();
    EXPECT_EQ(h.scene().name(), "GamePlay");
    EXPECT_NE(h.scene().find("Battle"), nullptr);
}

TEST_F(LoadingTest, AnInstantSceneStillShowsContinueOnlyOnTheSecondStep) {
    h.engine().scenes().registerBuilder("GamePlay", [](Scene& s) { s.createObject("Battle"); });
    controller->LoadLevel("GamePlay");
    EXPECT_FALSE(continueButton.activeSelf()) << "no 0.9 test on the first step";
    ASSERT_TRUE(waitForBuild(*controller->operatios));
    h.step();
    EXPECT_TRUE(continueButton.activeSelf());
    EXPECT_EQ(bar(), 100.0f);
    EXPECT_EQ(h.scene().name(), "Test");
}

TEST_F(LoadingTest, ASceneThatCannotBeLoadedSaysSoAndGivesTheMenuBack) {
    controller->LoadLevel("NoSuchScene");
    ASSERT_TRUE(waitForBuild(*controller->operatios));
    // The build has ended by now, but the controller learns of the failure in its own frames, so
    // the log and the panels are checked after stepping.
    h.step(2);
    EXPECT_FALSE(continueButton.activeSelf());
    EXPECT_FALSE(loadingImage.activeSelf());
    EXPECT_TRUE(h.log().contains("the scene \"NoSuchScene\" could not be loaded"));
    EXPECT_EQ(h.scene().name(), "Test");
}

TEST_F(LoadingTest, ContinueBeforeAnyLoadOnlyWarns) {
    controller->LoadNext();
    h.step();
    EXPECT_TRUE(h.log().contains("nothing is loading"));
}

}  // namespace
}  // namespace iron
