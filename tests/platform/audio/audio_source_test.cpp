// AudioSource in a running scene: plays, ends, one-shots, pitch while playing, switching off,
// copies.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Drives AudioSource components through a stepped engine, with the shared Mixer feeding a
// NullAudioOutput that records what was played instead of sounding it. A test builds a source,
// calls it, advances time with h.step(), then reads the source's own state and the records from
// out.playedClip(). One step renders 735 frames, so clip lengths given in frames translate
// directly into steps.
constexpr int kFramesPerStep = 735;  // 44100 Hz at 60 frames a second

Media<AudioClip> clipOf(const std::string& name, int frames) {
    return Media<AudioClip>(
        AudioClip::fromFloats(name, 44100, 1, std::vector<float>(size_t(frames), 0.25f)));
}

class AudioSourceTest : public testing::Test {
  protected:
    // The mixer is shared by the whole process, so it is reset here to keep one test's sources out
    // of the next one's counts. The output is started on it before being told to follow the
    // engine's frames.
    AudioSourceTest() {
        registerAudioComponents();
        Mixer::shared().reset();
        out.start(Mixer::shared(), nullptr);
        out.followFrames(h.engine());
    }

    AudioSource& makeSource(const std::string& name, Media<AudioClip> clip) {
        auto& src = h.make(name).add<AudioSource>();
        src.clip = std::move(clip);
        return src;
    }

    test::Harness h;
    // Declared after the harness, so it is destroyed first, while the engine whose frames it
    // follows still exists.
    NullAudioOutput out;
};

// Six steps of 735 frames make 4410 frames, a tenth of a second at 44100 Hz. After five steps 3675
// have been played and the clip still runs; the sixth reaches its end. Time scale 0 must not hold
// it back.
TEST_F(AudioSourceTest, ASinglePlayEndsAfterItsLengthOfRealTime) {
    auto& src = makeSource("Speaker", clipOf("jingle", 6 * kFramesPerStep));
    src.play();
    EXPECT_TRUE(src.isPlaying());
    h.time().setTimeScale(0);  // a frozen game still hears its end-of-battle jingle
    h.step(5);
    EXPECT_TRUE(src.isPlaying());
    h.step(1);
    EXPECT_FALSE(src.isPlaying());
    auto played = out.playedClip("jingle");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].frames, 6 * kFramesPerStep);
    EXPECT_TRUE(played[0].ended);
    EXPECT_FALSE(played[0].oneShot);
}

TEST_F(AudioSourceTest, OneShotsAreRecordedWithThePitchAndLeaveTheClipAlone) {
    auto& src = makeSource("Robot", clipOf("walk", 100000));
    src.loop = true;
    src.play();
    src.setPitch(2.5f);
    // The clip lasts 1470 / 2.5 = 588 output frames, which is less than one step, so it starts and
    // ends inside the single step below.
    src.playOneShot(clipOf("gun", 1470));
    src.playOneShot(Media<AudioClip>());  // a missing optional clip is skipped
    h.step(1);
    EXPECT_TRUE(src.isPlaying());
    auto gun = out.playedClip("gun");
    ASSERT_EQ(gun.size(), 1u);
    EXPECT_TRUE(gun[0].oneShot);
    EXPECT_FLOAT_EQ(gun[0].pitch, 2.5f);
    EXPECT_TRUE(gun[0].ended) << "1470 frames at pitch 2.5 fit in one frame's 735";
    EXPECT_EQ(gun[0].frames, 588);

    // The walking controller writes the pitch every tick; the loop follows without restarting.
    src.pitch = 1.0f;
    // Writing the field, unlike calling setPitch, reaches the mixer only at the end of a step. The
    // second step is the first one rendered at pitch 1, and the single record shows both values:
    // 2.5 first, 1 last.
    h.step(1);  // picked up at the end of this frame
    h.step(1);
    auto walk = out.playedClip("walk");
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_FLOAT_EQ(walk[0].firstPitch, 2.5f);
    EXPECT_FLOAT_EQ(walk[0].pitch, 1.0f);
    EXPECT_FALSE(walk[0].ended);
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffStopsItAndOnAgainRestartsALoopThatPlaysOnActivate) {
    auto& root = h.make("All Audio Sources");
    auto& engine = root.createChild("Engine").add<AudioSource>();
    engine.clip = clipOf("engine", 1000);
    engine.loop = true;
    engine.playOnActivate = true;
    auto& horn = root.createChild("Horn").add<AudioSource>();
    horn.clip = clipOf("horn", 100000);
    // Switched on before the clip was set: playOnActivate takes effect at the next activation.
    root.setActive(false);
    // Both children were already active when their fields were set, so the object is switched off
    // and on to give them an activation that sees playOnActivate.
    root.setActive(true);
    horn.play();
    h.step(1);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_TRUE(horn.isPlaying());

    root.setActive(false);  // pause: the vehicle's sounds stop
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(horn.isPlaying());
    horn.play();  // nothing plays on a switched-off object
    horn.playOneShot(clipOf("beep", 10));
    EXPECT_FALSE(horn.isPlaying());
    h.step(1);
    // The one-shot asked for while the object was off is dropped, not queued for later.
    EXPECT_TRUE(out.playedClip("beep").empty());

    root.setActive(true);  // resume
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(horn.isPlaying()) << "without playOnActivate it stays quiet";
    h.step(1);
    // One record for each activation that was followed by a step: the loop begins a new play on
    // resuming, and the first stays marked as ended.
    EXPECT_EQ(out.playedClip("engine").size(), 2u);
    EXPECT_TRUE(out.playedClip("engine")[0].ended);
}

TEST_F(AudioSourceTest, ASiblingCanPlayTheSourceFromItsOwnActivation) {
    struct PlaysOnActivate : Component {
        void onActivate() override { object().get<AudioSource>()->play(); }
    };
    auto& panel = h.make("Panel");
    panel.setActive(false);
    // Activation reaches this component before the source, so play() is called on a source whose
    // own activation has not run yet. The panel is inactive while both are added, which leaves a
    // single activation to start them together.
    panel.add<PlaysOnActivate>();  // before the source in component order
    auto& src = panel.add<AudioSource>();
    src.clip = clipOf("panel", 100000);
    panel.setActive(true);
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldAndPlayRestarts) {
    auto& music = makeSource("Music", clipOf("menu", 100000));
    music.play();
    h.step(1);
    music.setClip(music.clip);  // the same clip: left alone
    EXPECT_TRUE(music.isPlaying());
    music.setClip(clipOf("selection", 100000));
    EXPECT_FALSE(music.isPlaying());
    music.play();
    h.step(1);
    // Playing a clip that already plays ends the current record and opens a second one. That one
    // has lived for a single step, hence its 735 frames.
    music.play();  // again: from the beginning
    h.step(1);
    EXPECT_EQ(out.playedClip("menu").size(), 1u);
    auto sel = out.playedClip("selection");
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_TRUE(sel[0].ended);
    EXPECT_EQ(sel[1].frames, kFramesPerStep);
}

TEST_F(AudioSourceTest, RemovalAndSceneChangesReleaseTheirSounds) {
    auto& a = makeSource("A", clipOf("a", 100000));
    auto& b = makeSource("B", clipOf("b", 100000));
    a.play();
    b.play();
    EXPECT_EQ(Mixer::shared().sourceCount(), 2u);
    h.scene().remove(a.object());
    EXPECT_FALSE(a.isPlaying());
    h.step(1);
    EXPECT_EQ(Mixer::shared().sourceCount(), 1u);
    // Replacing the scene frees the remaining source at once; no step is needed before the count
    // reads zero.
    h.engine().setScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(Mixer::shared().sourceCount(), 0u);
}

TEST_F(AudioSourceTest, CopiesKeepTheFieldsAndPlayOnTheirOwn) {
    SceneObject& original = h.make("Shell");
    auto& src = original.add<AudioSource>();
    src.clip = clipOf("boom", 100000);
    src.pitch = 0.5f;
    src.loop = true;
    src.play();
    SceneObject& copy = h.scene().copy(original);
    auto* copied = copy.get<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip.get(), src.clip.get());
    EXPECT_FLOAT_EQ(copied->pitch, 0.5f);
    EXPECT_TRUE(copied->loop);
    EXPECT_FALSE(copied->isPlaying());
    // Starting and stopping the copy must leave the original playing, which shows that the two do
    // not share a mixer source, although they do share the clip.
    copied->play();
    copied->stop();
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, PlayAndStopCanBeBoundByName) {
    auto& src = makeSource("Speaker", clipOf("click", 100000));
    // The bound method names are the strings "Play" and "Stop", capitalized unlike the C++
    // methods. The fixture registers the audio components before any binding is invoked.
    Binding play{ObjectRef(src.object()), "AudioSource", "Play", {}};
    Binding stop{ObjectRef(src.object()), "AudioSource", "Stop", {}};
    EXPECT_TRUE(play.invoke());
    EXPECT_TRUE(src.isPlaying());
    EXPECT_TRUE(stop.invoke());
    EXPECT_FALSE(src.isPlaying());
}

}  // namespace
}  // namespace iron
