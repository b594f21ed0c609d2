// The full-screen flash: up to 0.8 and down over 0.8 s each way of game time, still while frozen.
#include "battle/fade_in_out_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle.h"
#include "platform/engine/scene_object.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Plays a flash on an image below a canvas and samples its alpha frame by frame on the harness
// clock. The constructor switches the flash object off and gives the image its own colour, so a
// test can see the script switch the object on and change nothing but alpha. The harness is
// declared before the objects because they are made from it. Alpha moves by 1 a second, up and
// then down, so a test turns a frame count into an expected alpha.
class FadeTest : public testing::Test {
  protected:
    FadeTest() {
        registerBattleComponents();
        flash.setActive(false);
        image.color = Color(0.2f, 0.4f, 0.6f, 1);
    }

    test::Harness h;
    FadeInOutScript& script = h.make("Fader").add<FadeInOutScript>();
    SceneObject& canvas = h.make("Canvas");
    SceneObject& flash = h.make("Flash", &canvas);
    Image& image = flash.add<Image>();
};

TEST_F(FadeTest, PeaksAtPointEightAndEndsSwitchedOffAfterTwoHalvesOfPointEightSeconds) {
    script.FadeInOut(image);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(image.color.a, 0);
    float peak = 0;
    int frames = 0;
    // The cap of 1000 frames turns a fade that never switches its object off into a failed check
    // rather than an endless loop.
    while (flash.activeSelf() && frames < 1000) {
        h.step();
        ++frames;
        peak = std::max(peak, image.color.a);
        EXPECT_FLOAT_EQ(image.color.r, 0.2f) << "the image keeps its own colour";
    }
    EXPECT_FLOAT_EQ(peak, 0.8f);
    EXPECT_EQ(image.color.a, 0);
    EXPECT_FALSE(flash.activeSelf());
    // 1.6 s of 1/60 s frames, give or take the frame each half ends on.
    EXPECT_NEAR(frames, 96, 2);
}

TEST_F(FadeTest, StandsStillAtAlphaZeroWhileTheGameIsFrozen) {
    h.time().setTimeScale(0);
    script.FadeInOut(image);
    h.step(120);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(image.color.a, 0);
    h.time().setTimeScale(1);
    h.step(30);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);  // half a second in
}

TEST_F(FadeTest, FreezingHalfwayHoldsTheAlpha) {
    script.FadeInOut(image);
    // 60 frames make 1 s: 0.8 s of rising and 0.2 s of falling, so alpha stands near 0.6, strictly
    // between the two ends.
    h.step(60);  // into the fade-out
    const float held = image.color.a;
    ASSERT_GT(held, 0);
    ASSERT_LT(held, 0.8f);
    h.time().setTimeScale(0);
    h.step(60);
    EXPECT_EQ(image.color.a, held);
}

TEST_F(FadeTest, TheBindableFormFindsTheImageByPathOrName) {
    const MethodInfo* fade = script.type().method("FadeInOut");
    ASSERT_NE(fade, nullptr);
    fade->call(script, std::string("/Canvas/Flash"));
    EXPECT_TRUE(flash.activeSelf());
    // 200 frames outlast the roughly 96 of a whole flash, so the second call starts from a
    // switched-off object.
    h.step(200);
    EXPECT_FALSE(flash.activeSelf());
    fade->call(script, std::string("Flash"));
    EXPECT_TRUE(flash.activeSelf());
}

TEST_F(FadeTest, TheBindableFormWarnsAboutAnImageThatIsNotThere) {
    script.FadeInOutNamed("/Canvas/Nothing");
    script.FadeInOutNamed("Canvas");  // there, but no image on it
    EXPECT_EQ(h.log().count("no image at"), 2u);
    EXPECT_FALSE(flash.activeSelf());
}

}  // namespace
}  // namespace iron
