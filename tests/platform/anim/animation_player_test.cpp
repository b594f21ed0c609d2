// Animation player: named clips, the current one, one smooth run when asked again, single plays.
#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Plays clips by name on one player that each test gets afresh, in a harness that steps 0.1 s a
// frame. The names and lengths set up here pair by position, and Hit is the one clip that ends
// instead of looping. Expected times are therefore steps times 0.1 s, divided by the clip's length
// where they are normalized.
class AnimationPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerAnimComponents();
        mech = &h.make("Mech").add<AnimationPlayer>();
        mech->clips = {"Run_InPlace", "ShootBigCanon_A", "Hit"};
        mech->clipLengths = {1.0f, 0.5f, 0.3f};
        mech->clipsPlayedOnce = {"Hit"};
    }
    test::Harness h{0.1f};
    AnimationPlayer* mech = nullptr;
};

TEST_F(AnimationPlayerTest, PlaysTheNamedClipAndKeepsItRunningWhenAskedAgain) {
    EXPECT_EQ(mech->currentClip(), "");
    EXPECT_TRUE(mech->play("Run_InPlace"));
    h.step(3);
    mech->play("Run_InPlace");  // every tick, as the mech does: no restart
    h.step(2);
    EXPECT_TRUE(mech->isPlaying("Run_InPlace"));
    // Three steps and two more give 0.5 s of a 1 s clip; a restart by the second play would have
    // left 0.2.
    EXPECT_NEAR(mech->normalizedTime(), 0.5f, 1e-4);
    mech->play("ShootBigCanon_A");
    EXPECT_EQ(mech->currentClip(), "ShootBigCanon_A");
    EXPECT_FALSE(mech->isPlaying("Run_InPlace"));
    EXPECT_EQ(mech->time(), 0);
    h.step(7);  // loops: 0.7 s into a 0.5 s clip
    EXPECT_NEAR(mech->normalizedTime(), 0.4f, 1e-4);
}

TEST_F(AnimationPlayerTest, SinglePlayClipEndsOnItsLastFrame) {
    mech->play("Hit");
    // Five steps are 0.5 s, past the clip's 0.3 s, so the time is held at the end and Hit stays
    // the current clip.
    h.step(5);
    EXPECT_FALSE(mech->isPlaying());
    EXPECT_EQ(mech->currentClip(), "Hit");
    EXPECT_EQ(mech->normalizedTime(), 1);
    mech->play("Hit");  // over: a new play starts again
    EXPECT_TRUE(mech->isPlaying("Hit"));
    EXPECT_EQ(mech->time(), 0);
}

TEST_F(AnimationPlayerTest, UnknownClipIsReportedOnceAndChangesNothing) {
    mech->play("Run_InPlace");
    EXPECT_FALSE(mech->play("Run"));
    EXPECT_FALSE(mech->play("Run"));
    EXPECT_EQ(mech->currentClip(), "Run_InPlace");
    EXPECT_EQ(h.log().count("AnimationPlayer on /Mech: the model has no clip called \"Run\""), 1u);
}

TEST_F(AnimationPlayerTest, FrozenGameFreezesTheClip) {
    mech->play("Run_InPlace");
    h.step(2);
    h.time().setTimeScale(0);
    h.step(10);
    EXPECT_NEAR(mech->time(), 0.2f, 1e-4);
}

}  // namespace
}  // namespace iron
