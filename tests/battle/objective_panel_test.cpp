// The objective panel: one character a frame, the freeze and OK, also while the game is frozen.
#include "battle/objective_panel_controller.h"

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/game_manager.h"
#include "platform/engine/scene_object.h"
#include "testkit/harness.h"

namespace iron {
namespace {

/// Calls the panel on its first frame, as the battle manager does with the opening objective.
class Opener : public Component {
  public:
    std::string message;
    void onFirstFrame() override {
        ObjectivePanelController::instance->ShowObjectivePanel(message);
    }
};

/// Registered and back at launch state before any object of a test is made.
struct BattleModule {
    BattleModule() {
        registerBattleComponents();
        resetBattleState();
    }
};

class ObjectivePanelTest : public testing::Test {
  protected:
    ObjectivePanelTest() {
        panelObject.setActive(false);
        auto& textObject = h.make("ObjText", &panelObject);
        controller.ObjText = &textObject.add<Text>();
        controller.ObjPanel = &panelObject;
        controller.OKButton = &okButton;
    }

    Text& text() { return *controller.ObjText; }
    bool frozen() { return h.time().timeScale() == 0; }

    BattleModule module;
    test::Harness h;
    ObjectivePanelController& controller = h.make("Objectives").add<ObjectivePanelController>();
    SceneObject& panelObject = h.make("ObjPanel");
    SceneObject& okButton = h.make("OKButton");
};

TEST_F(ObjectivePanelTest, OKStaysHiddenUntilAMessageIsComplete) {
    EXPECT_EQ(ObjectivePanelController::instance.get(), &controller);
    h.step();
    EXPECT_FALSE(okButton.activeSelf());
    EXPECT_FALSE(panelObject.activeSelf());
}

struct TypingCase {
    const char* name;
    std::string message;
    int frames;  // frames in which a character appears; the freeze comes on the next one
};

class TypingTest : public ObjectivePanelTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, FullyShownAfterOneFrameACharacterThenFrozenWithOK) {
    const TypingCase& c = GetParam();
    h.make("Manager").add<Opener>().message = c.message;
    h.step();  // the opener's first frame: the panel shows, typing starts
    EXPECT_TRUE(panelObject.activeSelf());
    if (c.frames == 0) {
        EXPECT_TRUE(frozen()) << "an empty message freezes on the routine's first step";
        EXPECT_TRUE(okButton.activeSelf());
        EXPECT_EQ(text().text, "");
        return;
    }
    h.step(c.frames - 1);
    EXPECT_EQ(text().text, c.message) << "complete after " << c.frames << " frames";
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(okButton.activeSelf());
    h.step();
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(okButton.activeSelf());
    EXPECT_EQ(text().text, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TypingTest,
    testing::Values(TypingCase{"opening", GameManager::kOpeningObjective, 52},
                    TypingCase{"saveZone", GameManager::kSaveZoneObjective, 53},
                    TypingCase{"empty", "", 0},
                    TypingCase{"accents", "Grüße", 5},  // two-byte characters
                    TypingCase{"beyondBasicPlane", "Go \xF0\x9F\x9A\x80", 5}),  // two 16-bit units
    [](const testing::TestParamInfo<TypingCase>& param) { return std::string(param.param.name); });

TEST_F(ObjectivePanelTest, EachFrameShowsOneMoreCharacter) {
    h.make("Manager").add<Opener>().message = "Tank";
    for (const char* shown : {"T", "Ta", "Tan", "Tank"}) {
        h.step();
        EXPECT_EQ(text().text, shown);
    }
}

TEST_F(ObjectivePanelTest, TypingGoesOnWhileTheGameIsFrozen) {
    h.step();
    controller.ShowObjectivePanel("Frozen");
    h.time().setTimeScale(0);  // say, the player paused while the message types
    h.step(5);                 // the first character came with the call
    EXPECT_EQ(text().text, "Frozen");
    EXPECT_FALSE(okButton.activeSelf());
    h.step();
    EXPECT_TRUE(okButton.activeSelf());
}

TEST_F(ObjectivePanelTest, OKUnfreezesAndHidesThePanelAndTheButton) {
    h.make("Manager").add<Opener>().message = "Go";
    h.step(3);
    ASSERT_TRUE(frozen());
    controller.OK();
    EXPECT_EQ(h.time().timeScale(), 1);
    EXPECT_FALSE(panelObject.activeSelf());
    EXPECT_FALSE(okButton.activeSelf());
}

TEST_F(ObjectivePanelTest, TheOKButtonsBindingReachesOK) {
    h.make("Manager").add<Opener>().message = "Go";
    h.step(3);
    const MethodInfo* ok = controller.type().method("OK");
    ASSERT_NE(ok, nullptr);
    ok->call(controller, {});
    EXPECT_FALSE(frozen());
}

TEST_F(ObjectivePanelTest, AMissingTextIsLoggedAndNothingElseBreaks) {
    controller.ObjText = nullptr;
    h.step();
    controller.ShowObjectivePanel("Lost");
    h.step(3);
    EXPECT_TRUE(h.log().contains("ObjectivePanelController.ObjText is not set"));
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_FALSE(frozen());
}

}  // namespace
}  // namespace iron
