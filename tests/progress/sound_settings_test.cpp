// "Sound" and "Music" silence what is already playing: the tank's loops, effects and music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "platform/tracks/tracks.h"
#include "progress/saved_progress.h"
#include "testkit/harness.h"

namespace iron {
namespace {

Media<AudioClip> tone(const std::string& name, float level) {
    return Media<AudioClip>(
        AudioClip::fromFloats(name, 44100, 1, std::vector<float>(44100, level)));
}

class SoundSettingsTest : public testing::Test {
  protected:
    SoundSettingsTest() {
        registerTracksComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        Mixer::shared().reset();
        progress::applySoundSettings();
        out.start(Mixer::shared(), nullptr);
        out.followFrames(h.engine());

        // A tank with its engine and track loops (the track loop at full volume: driving).
        SceneObject& tank = h.make("Tank");
        tank.setActive(false);
        auto& audio = tank.add<TankAudio>();
        audio.engineClip = tone("engine", 0.25f);
        audio.trackClip = tone("tracks", 0.25f);
        tank.setActive(true);
        engine = audio.engineSound()->get<AudioSource>();
        tracksLoop = audio.trackSound()->get<AudioSource>();
        tracksLoop->setVolume(1);

        music = &h.make("Music").add<AudioSource>();
        music->clip = tone("tune", 0.125f);
        music->loop = true;
        music->music = true;
        music->play();
    }
    ~SoundSettingsTest() override {
        out.stop();
        Mixer::shared().reset();
        PrefsStore::resetShared();
    }

    /// The loudest sample of the latest frame's sound.
    float loudest() {
        const std::vector<float>& block = out.lastBlock();
        float peak = 0;
        for (float v : block) peak = std::max(peak, std::fabs(v));
        return peak;
    }

    test::Harness h{1.0f / 60.0f};
    NullAudioOutput out;
    AudioSource* engine = nullptr;
    AudioSource* tracksLoop = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(SoundSettingsTest, EachSettingSilencesItsOwnGroupAndNothingElse) {
    // Engine at its volume of 0.6, tracks at full volume, music at 0.125.
    const float effects = 0.25f * 0.6f + 0.25f;
    h.step(2);
    ASSERT_TRUE(engine->isPlaying());
    EXPECT_NEAR(loudest(), effects + 0.125f, 1e-3f);

    progress::setSound(false);
    h.step(2);
    EXPECT_NEAR(loudest(), 0.125f, 1e-4f);
    // Silent, not stopped: the loops come back where they would have been.
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_TRUE(tracksLoop->isPlaying());

    progress::setMusic(false);
    h.step(2);
    EXPECT_EQ(loudest(), 0.0f);

    progress::setSound(true);
    h.step(2);
    EXPECT_NEAR(loudest(), effects, 1e-3f);
}

TEST_F(SoundSettingsTest, StoredValuesOtherThanOneSilenceAtStartUp) {
    // A toggle shows on for 2, but only 1 plays.
    PrefsStore::shared().write("Sound", 2);
    PrefsStore::shared().write("Music", -1);
    progress::applySoundSettings();
    h.step(2);
    EXPECT_EQ(loudest(), 0.0f);
}

}  // namespace
}  // namespace iron
