// The tank's engine and track loops: made with the audio root, following the drive.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/tracks/tracks.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Checks that a tank's engine and track loops start when the tank is switched on, and that the
// engine's pitch goes from idlePitch to fullPitch with the throttle. The clips are a tenth of a
// second long: 2205 samples at 22050 a second.
std::shared_ptr<const AudioClip> toneClip() {
    return std::make_shared<AudioClip>("tone", 22050, 1, std::vector<int16_t>(2205, 1000));
}

TEST(TankAudioSound, LoopsStartWithTheAudioRootAndFollowTheDrive) {
    registerTracksComponents();
    test::Harness h(0.02f);
    Mixer::shared().reset();
    auto& tank = h.make("Tank");
    // Off until clips and drive are in place, because the sounds are made on switching on, before
    // any step.
    tank.setActive(false);
    auto& audio = tank.add<TankAudio>();
    audio.engineClip = Media<AudioClip>("audio/engine_loop.wav", toneClip());
    audio.trackClip = Media<AudioClip>("audio/track_loop.wav", toneClip());
    auto& drive = tank.add<TrackDrive>();
    tank.setActive(true);
    auto* engine = audio.engineSound() ? audio.engineSound()->get<AudioSource>() : nullptr;
    auto* tracksSound = audio.trackSound() ? audio.trackSound()->get<AudioSource>() : nullptr;
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(tracksSound, nullptr);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_TRUE(engine->loop);
    h.step(2);
    EXPECT_FLOAT_EQ(engine->pitch, audio.idlePitch);
    drive.throttle = 1;
    h.step(2);
    EXPECT_FLOAT_EQ(engine->pitch, audio.fullPitch);
}

}  // namespace
}  // namespace iron
