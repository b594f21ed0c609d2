// A panel's sound plays each time the panel comes up while "Music" is 1, and never otherwise.
#include "battle/panel_sound_check.h"

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "platform/audio/audio.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"
#include "testkit/harness.h"

namespace iron {
namespace {

class PanelSoundTest : public testing::Test {
  protected:
    // Nothing writes "Music" here, so the first test also shows that a missing key counts as 1.
    // The panel is switched off before the check is added, so that the first showAndHide() is a
    // real switch from off to on.
    PanelSoundTest() {
        registerBattleComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        Mixer::shared().reset();
        out.start(Mixer::shared(), nullptr);
        out.followFrames(h.engine());
        panel.setActive(false);
        // 735 samples at 44100 Hz last 1/60 s, one frame, so the three steps in showAndHide()
        // outlast the clip.
        source.clip = Media<AudioClip>(
            AudioClip::fromFloats("panel", 44100, 1, std::vector<float>(735, 0.25f)));
        panel.add<PanelSoundCheck>();
    }

    /// Shows the panel, lets its sound play out, hides it again.
    void showAndHide() {
        panel.setActive(true);
        h.step(3);
        panel.setActive(false);
    }

    test::Harness h;
    // Declared after the harness and so destroyed first, before the engine whose frames it
    // follows.
    NullAudioOutput out;
    SceneObject& panel = h.make("GameOverPanel");
    AudioSource& source = panel.add<AudioSource>();
};

TEST_F(PanelSoundTest, PlaysEachTimeThePanelIsSwitchedOnWhileMusicIsOne) {
    showAndHide();
    showAndHide();
    EXPECT_EQ(out.playedClip("panel").size(), 2u);
}

TEST_F(PanelSoundTest, SilentUnlessMusicIsExactlyOne) {
    // A check for "not zero" would let 2 and -1 through, and a check for "above zero" would let 2
    // through.
    for (int music : {0, 2, -1}) {
        PrefsStore::shared().write("Music", music);
        showAndHide();
    }
    EXPECT_TRUE(out.playedClip("panel").empty());
    PrefsStore::shared().write("Music", 1);  // read afresh at each showing
    showAndHide();
    EXPECT_EQ(out.playedClip("panel").size(), 1u);
}

TEST_F(PanelSoundTest, APanelWithoutASourceStaysSilentAndQuiet) {
    auto& bare = h.make("PausePanel");
    bare.setActive(false);
    bare.add<PanelSoundCheck>();
    bare.setActive(true);
    h.step();
    EXPECT_TRUE(h.log().texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace iron
