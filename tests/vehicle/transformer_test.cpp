// Transformer: the two sequences step by step, their timing and pauses, placement, the swap's
// order and PlayerIndex, the fire button, the save-zone hide, and scenes with gaps.
#include "vehicle/transformer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/minimap/minimap.h"
#include "platform/prefs/prefs.h"
#include "testkit/recorder.h"
#include "vehicle_fixture.h"

namespace iron::test {
namespace {

// Quarter-second frames keep every count exact: the 2.5 s wait is 10 frames, and each fade
// steps its alpha by 0.25.
constexpr float kStep = 0.25f;

// Members are destroyed in reverse order: the audio output goes first, then the plain pointers in
// t and rig, and last the harness with the scene they point into. Keep h declared first.
class TransformerTest : public testing::Test {
  protected:
    // The reset has to come before the rig and the output. PlayerIndex, the preferences and the
    // mixer are shared by the whole process, so a value left by another test would otherwise leak
    // into this one.
    TransformerTest() : h(kStep) {
        resetForVehicleTest();
        rig = buildPlayerRig(h.scene());
        t = rig.transformer;
        out.start(Mixer::shared(), nullptr);
        out.followFrames(h.engine());
    }

    float alpha() const { return rig.fade->color.a; }
    // Counts the plays the null output has recorded under a clip's name; buildPlayerRig names them
    // "transform" and "oyeah". The tests step one more frame between the moment a sound is due and
    // the count.
    size_t heard(const std::string& clip) const { return out.playedClip(clip).size(); }

    Harness h;
    PlayerRig rig;
    Transformer* t = nullptr;
    NullAudioOutput out;
};

// The frame numbers found here are reused by the tests below. Counted from the press, the fade
// starts at frame 10 with alpha 0, frames 11 to 14 raise it to 1, frame 15 makes the swap, frames
// 16 to 18 lower it and frame 19 ends the sequence. So step(14) stops just before the swap,
// step(15) just after it, and step(20) is past the end.
TEST_F(TransformerTest, TankToRobotRunsItsStepsFrameByFrame) {
    rig.tanks[0]->setPosition(Vec3(10, 0, 5));
    t->TankToRobotCR();
    // The press: button gone, sound, tank and its controls hidden, the animated model out.
    EXPECT_FALSE(rig.toRobotButton->activeSelf());
    EXPECT_FALSE(rig.tanks[0]->activeSelf());
    EXPECT_FALSE(rig.tankControls->activeSelf());
    EXPECT_TRUE(rig.animatedTanks[0]->activeSelf());
    EXPECT_EQ(rig.animatedTanks[0]->position(), Vec3(10, 0, 5));
    h.step(1);
    EXPECT_EQ(heard("transform"), 1u);

    h.step(8);  // 2.25 s: still the animation
    EXPECT_FALSE(rig.fade->object().activeSelf());
    h.step(1);  // 2.5 s: the fade starts at alpha 0
    EXPECT_TRUE(rig.fade->object().activeSelf());
    // The rig builds the image with alpha 0.5, so a 0 here must have been written by the sequence.
    EXPECT_FLOAT_EQ(alpha(), 0);
    for (float a : {0.25f, 0.5f, 0.75f, 1.0f}) {
        h.step(1);
        EXPECT_FLOAT_EQ(alpha(), a);
        EXPECT_EQ(Transformer::PlayerIndex, 0) << "enemies still chase the tank while it fades";
        EXPECT_FALSE(rig.robots[0]->activeSelf());
    }
    // Alpha 1 is reached a frame earlier without a swap, so the swap falls on a frame where the
    // screen is already fully covered. The way back then runs 0.75, 0.5, 0.25, counting down from
    // 1 and not from an overshoot.
    h.step(1);  // the counter passes 1: the swap
    EXPECT_EQ(Transformer::PlayerIndex, 1);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_FALSE(rig.animatedTanks[0]->activeSelf());
    EXPECT_TRUE(rig.robots[0]->activeSelf());
    EXPECT_TRUE(rig.robotControls->activeSelf());
    EXPECT_TRUE(rig.cameraRig->activeSelf());
    // The robot's fourth child is switched off at the swap, although the robot itself is on, and
    // comes back when the fade ends.
    EXPECT_FALSE(rig.hiddenChildren[0]->activeSelf());
    EXPECT_EQ(minimap().player(), rig.robots[0]);
    for (float a : {0.75f, 0.5f, 0.25f}) {
        h.step(1);
        EXPECT_FLOAT_EQ(alpha(), a);
        EXPECT_FALSE(rig.toTankButton->activeSelf());
    }
    EXPECT_EQ(heard("oyeah"), 0u);
    h.step(1);  // the counter reaches 0: the end
    EXPECT_FLOAT_EQ(alpha(), 0);
    EXPECT_FALSE(rig.fade->object().activeSelf());
    EXPECT_TRUE(rig.toTankButton->activeSelf());
    EXPECT_TRUE(rig.hiddenChildren[0]->activeSelf());
    h.step(1);
    EXPECT_EQ(heard("oyeah"), 1u);
    // The fade image keeps its own colour; only the alpha moved.
    EXPECT_EQ(rig.fade->color, Color(0.1f, 0.2f, 0.3f, 0));
}

TEST_F(TransformerTest, TheSwapHappensInThisOrderWithinOneTick) {
    Journal j;
    rig.animatedTanks[0]->add<Recorder>(&j, "animated");
    rig.robots[0]->add<Recorder>(&j, "robot");
    rig.hiddenChildren[0]->add<Recorder>(&j, "fourth");
    rig.robotControls->add<Recorder>(&j, "controls");
    rig.cameraRig->add<Recorder>(&j, "rig");
    t->TankToRobotCR();
    // Fourteen frames bring the fade to alpha 1. The journal is cleared there, so what it holds
    // after the next step comes from the swap's own tick.
    h.step(14);
    j.clear();
    h.step(1);
    Journal switches;
    for (const auto& e : j)
        if (e.ends_with(".activate") || e.ends_with(".deactivate")) switches.push_back(e);
    // The fourth child appears twice: it comes on together with its parent and is then switched
    // off by itself. Hiding it before the robot is activated would change this list.
    EXPECT_EQ(switches, (Journal{"animated.deactivate", "robot.activate", "fourth.activate",
                                 "fourth.deactivate", "controls.activate", "rig.activate"}));
}

TEST_F(TransformerTest, RobotToTankRunsItsStepsAndEndsSilently) {
    t->TankToRobotCR();
    // The first sequence must be over, its closing sound included, before the record is cleared.
    // Otherwise its "oyeah" could be counted against the silent direction below.
    h.step(20);
    ASSERT_EQ(Transformer::PlayerIndex, 1);
    out.clearRecord();

    t->RobotToTankCR();
    EXPECT_FALSE(rig.toTankButton->activeSelf());
    EXPECT_FALSE(rig.robots[0]->activeSelf());
    EXPECT_FALSE(rig.robotControls->activeSelf());
    EXPECT_FALSE(rig.cameraRig->activeSelf());
    EXPECT_TRUE(rig.animatedRobots[0]->activeSelf());
    h.step(14);
    EXPECT_EQ(Transformer::PlayerIndex, 1);
    EXPECT_FALSE(rig.tanks[0]->activeSelf());
    h.step(1);
    EXPECT_EQ(Transformer::PlayerIndex, 0);
    EXPECT_TRUE(rig.tanks[0]->activeSelf());
    EXPECT_TRUE(rig.tankControls->activeSelf());
    EXPECT_FALSE(rig.animatedRobots[0]->activeSelf());
    EXPECT_EQ(minimap().player(), rig.tanks[0]);
    EXPECT_TRUE(rig.hiddenChildren[0]->activeSelf())
        << "robot to tank leaves the fourth child alone";
    h.step(4);
    EXPECT_FALSE(rig.fade->object().activeSelf());
    EXPECT_TRUE(rig.toRobotButton->activeSelf());
    // Two frames past the end at frame 19, so that a closing sound would have had time to reach
    // the record.
    h.step(2);
    EXPECT_EQ(heard("transform"), 1u);
    EXPECT_EQ(heard("oyeah"), 0u);
}

TEST_F(TransformerTest, TheTwoDirectionsPlaceTheNewFormDifferently) {
    // The headings differ from each other and from the default, so each check below shows whose
    // rotation was taken.
    const Quat tankHeading = Quat::euler(0, 30, 0);
    const Quat robotHeading = Quat::euler(0, 90, 0);
    rig.tanks[0]->setPose(Vec3(10, 0, 5), tankHeading);
    rig.robots[0]->setRotation(robotHeading);
    t->TankToRobotCR();
    h.step(15);
    EXPECT_EQ(rig.robots[0]->position(), Vec3(10, 0, 5)) << "exactly where the tank stood";
    EXPECT_EQ(rig.robots[0]->rotation(), robotHeading) << "the robot keeps its own rotation";
    EXPECT_EQ(rig.cameraRig->rotation(), tankHeading)
        << "the last robot-form object takes the tank's";
    // Runs the first sequence from frame 15 to past its end, so that the way back starts from a
    // finished robot form.
    h.step(5);

    const Quat walkedHeading = Quat::euler(0, -45, 0);
    rig.robots[0]->setPose(Vec3(3, 2, 4), walkedHeading);
    t->RobotToTankCR();
    // The animated robot takes the pose at the press, while the tank is placed only at the swap,
    // 15 frames later. The tank's height is the robot's 2 plus 1, which gives 3.
    EXPECT_EQ(rig.animatedRobots[0]->position(), Vec3(3, 2, 4));
    EXPECT_EQ(rig.animatedRobots[0]->rotation(), walkedHeading);
    h.step(15);
    EXPECT_EQ(rig.tanks[0]->position(), Vec3(3, 3, 4)) << "one unit above the robot";
    EXPECT_EQ(rig.tanks[0]->rotation(), walkedHeading);
}

// Paused frames must not count. The running ones add up to the usual timeline: 5 + 5 reach frame
// 10 with alpha 0, 2 more give 0.5, and the last 3 reach the swap at frame 15. Each pause lasts 40
// frames, which would be 10 s at normal speed and enough to finish the whole sequence.
TEST_F(TransformerTest, APauseHoldsTheSequenceWhereverItIs) {
    t->TankToRobotCR();
    h.step(5);  // inside the 2.5 s wait
    h.time().setTimeScale(0);
    h.step(40);
    h.time().setTimeScale(1);
    h.step(5);
    EXPECT_TRUE(rig.fade->object().activeSelf()) << "the wait resumed where it stood";
    EXPECT_FLOAT_EQ(alpha(), 0);
    h.step(2);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    h.time().setTimeScale(0);  // inside the fade
    h.step(40);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    EXPECT_EQ(Transformer::PlayerIndex, 0);
    h.time().setTimeScale(1);
    h.step(3);
    EXPECT_EQ(Transformer::PlayerIndex, 1);
}

TEST_F(TransformerTest, TheOtherVehiclesFormsAreUsedWhenItIsEquipped) {
    PrefsStore::shared().write("Equiped", 1);
    // The rig starts with tank 0 out, so the test moves the battle to vehicle 1 by hand to match
    // the stored value.
    rig.tanks[0]->setActive(false);
    rig.tanks[1]->setActive(true);
    t->TankToRobotCR();
    h.step(20);
    EXPECT_TRUE(rig.robots[1]->activeSelf());
    EXPECT_FALSE(rig.robots[0]->activeSelf());
    EXPECT_FALSE(rig.animatedTanks[0]->activeSelf());
}

// The rig has two vehicles, so 0 and 1 are the valid indices and 7 is past the end. The stored
// value is not used as an index, but the log names the key and the value.
TEST_F(TransformerTest, AStoredVehiclePastTheArraysFallsBackToVehicleZero) {
    PrefsStore::shared().write("Equiped", 7);
    t->TankToRobotCR();
    h.step(20);
    EXPECT_TRUE(rig.robots[0]->activeSelf());
    EXPECT_EQ(Transformer::PlayerIndex, 1);
    EXPECT_TRUE(h.log().contains("\"Equiped\" 7"));
}

TEST_F(TransformerTest, ASceneWithAGapRefusesBeforeAnythingChanges) {
    rig.hiddenChildren[0]->setParent(nullptr);  // the robot has only three children now
    // The press goes through a Binding, which finds the method by name. The refusal ends up in the
    // log and the test carries on, so the state can be checked afterwards.
    Binding press{ObjectRef(t->object()), "Transformer", "TankToRobotCR", {}};
    press.invoke();
    h.step(20);
    EXPECT_TRUE(rig.tanks[0]->activeSelf());
    EXPECT_TRUE(rig.toRobotButton->activeSelf()) << "the player can still drive and try again";
    EXPECT_EQ(Transformer::PlayerIndex, 0);
    EXPECT_TRUE(h.log().contains("RobotObject child 3 is not set"));
}

TEST_F(TransformerTest, EveryBattleStartsInTankForm) {
    Transformer::PlayerIndex = 1;  // the last battle ended in robot form
    // The rig's own transformer still exists, so instance has to move on to the newer component as
    // well as PlayerIndex going back to 0.
    SceneObject& o = h.make("NextBattle");
    o.setActive(false);
    Transformer& next = o.add<Transformer>();
    o.setActive(true);
    EXPECT_EQ(Transformer::PlayerIndex, 0);
    EXPECT_EQ(Transformer::instance.get(), &next);
}

TEST_F(TransformerTest, TheRobotFireButtonPassesItsValueToTheEquippedRobot) {
    Binding fire{ObjectRef(t->object()), "Transformer", "RoboFireBtn", int32_t(1)};
    // The rig's robots carry no controller, so this first press shows the missing component being
    // logged. The list is then replaced by a single walker, which becomes vehicle 0, the one used
    // with empty preferences.
    fire.invoke();
    EXPECT_TRUE(h.log().contains("RobotObject LeftJoystickPlayerController is not set"));

    Walker w = buildWalker(h.scene());
    t->RobotObject = {ObjectRef(w.robot)};
    // Twenty quarter-second frames are 5 s, against a reload of 2 s. With the gun ready, the
    // refused 0 below can only be due to the value.
    h.step(20);  // well past the reload
    auto shots = [&] {
        auto plain = h.log().texts(LogLevel::Plain);
        return std::count(plain.begin(), plain.end(), "Fire");
    };
    t->RoboFireBtn(0);
    EXPECT_EQ(shots(), 0);
    t->RoboFireBtn(1);
    EXPECT_EQ(shots(), 1);
}

TEST_F(TransformerTest, TheSaveZoneHidesBothFormsAndTheirControlsAndNothingElse) {
    t->TankToRobotCR();
    h.step(20);
    // The swap has already switched the tank controls off, so without this line their check would
    // pass even if the call ignored them.
    rig.tankControls->setActive(true);  // both sets out, to see each go
    t->DisableTank_RobotComponent();
    EXPECT_FALSE(rig.tankControls->activeSelf());
    EXPECT_FALSE(rig.robotControls->activeSelf());
    EXPECT_FALSE(rig.cameraRig->activeSelf());
    EXPECT_FALSE(rig.tanks[0]->activeSelf());
    EXPECT_FALSE(rig.robots[0]->activeSelf());
    // Hiding does not change the form: the index stays at 1 and the button for the way back stays
    // out.
    EXPECT_EQ(Transformer::PlayerIndex, 1);
    EXPECT_TRUE(rig.toTankButton->activeSelf());
}

}  // namespace
}  // namespace iron::test
