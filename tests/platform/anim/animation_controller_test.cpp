// Animation controller: parameters with and without a graph, and the states they lead to.
#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "robot_graph.h"
#include "testkit/harness.h"

namespace iron {
namespace {

class AnimationControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { registerAnimComponents(); }
    AnimationController& robot() {
        std::string error;
        auto g = parseAnimationGraph(kRobotGraph, "robot.animgraph.json", &error);
        EXPECT_TRUE(g) << error;
        auto& c = h.make("Robot").add<AnimationController>();
        c.graph = Media<AnimationGraph>("robot.animgraph.json", g);
        return c;
    }
    test::Harness h{0.1f};
};

TEST_F(AnimationControllerTest, ParametersWithoutAGraph) {
    auto& c = h.make("Levels").add<AnimationController>();
    EXPECT_FALSE(c.getBool("IsRight"));  // never set: false
    c.setBool("IsRight", true);
    c.setFloat("SpeedMultiplier", -0.4f);
    c.setInt("Page", 2);
    EXPECT_TRUE(c.getBool("IsRight"));
    EXPECT_FLOAT_EQ(c.getFloat("SpeedMultiplier"), -0.4f);
    EXPECT_EQ(c.getInt("Page"), 2);
    EXPECT_EQ(c.currentState(), "");
    // The first set made "IsRight" a bool; a float of that name is a mistake, told once.
    c.setFloat("IsRight", 1);
    c.setFloat("IsRight", 1);
    EXPECT_TRUE(c.getBool("IsRight"));
    EXPECT_EQ(h.log().count("the parameter \"IsRight\" is a bool, not a float"), 1u);
}

TEST_F(AnimationControllerTest, StatesFollowTheParametersAtTheLateFrameTick) {
    auto& c = robot();
    EXPECT_EQ(c.currentState(), "Idle");
    EXPECT_TRUE(c.getBool("IsIdle"));  // the graph's default
    c.setBool("IsIdle", false);
    EXPECT_EQ(c.currentState(), "Idle");  // not before the late frame tick
    h.step();
    EXPECT_EQ(c.currentState(), "Walk");
    EXPECT_EQ(c.currentClip(), "Walk_Forward");

    // A shot from any state, and back to idle once the shot has played out.
    c.setBool("IsFire", true);
    h.step();
    EXPECT_EQ(c.currentState(), "Fire");
    c.setBool("IsFire", false);
    h.step(4);
    EXPECT_EQ(c.currentState(), "Fire");
    EXPECT_NEAR(c.normalizedTime(), 0.8f, 1e-4);
    h.step();
    EXPECT_EQ(c.currentState(), "Idle");

    c.setInt("Hits", 2);
    h.step();
    EXPECT_EQ(c.currentState(),
              "Walk");  // IsIdle is still false: Walk is the first rule that holds
}

TEST_F(AnimationControllerTest, SpeedParameterAndFreezing) {
    auto& c = robot();
    c.setBool("IsIdle", false);
    h.step();
    c.setFloat("SpeedMultiplier", 0.5f);
    h.step(3);
    EXPECT_NEAR(c.stateTime(), 0.15f, 1e-4);
    c.setFloat("SpeedMultiplier", 4);
    h.step(3);
    EXPECT_NEAR(c.normalizedTime(), 0.35f, 1e-4);  // 1.35 s into a 1 s loop
    h.time().setTimeScale(0);
    h.step(5);
    EXPECT_NEAR(c.normalizedTime(), 0.35f, 1e-4);
}

TEST_F(AnimationControllerTest, NamesTheGraphDoesNotKnowAreReported) {
    auto& c = robot();
    c.setBool("IsRunning", true);
    EXPECT_FALSE(c.hasParameter("IsRunning"));
    EXPECT_TRUE(
        h.log().contains("its graph robot.animgraph.json has no parameter called \"IsRunning\""));
    c.play("Dance");
    EXPECT_TRUE(h.log().contains("there is no state called \"Dance\" to play"));
    c.play("Stagger");
    EXPECT_EQ(c.currentState(), "Stagger");
}

TEST_F(AnimationControllerTest, DisabledControllerHoldsItsState) {
    auto& c = robot();
    c.setEnabled(false);
    c.setBool("IsIdle", false);
    h.step(3);
    EXPECT_EQ(c.currentState(), "Idle");
    c.setEnabled(true);
    h.step();
    EXPECT_EQ(c.currentState(), "Walk");
}

}  // namespace
}  // namespace iron
