// The mixer: resampling with pitch, one-shots over the main sound, loops, stops, and two threads.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace iron {
namespace {

// Feeds generated clips to a Mixer and checks the output against values worked out by hand. A ramp
// clip shows which position was read, a constant clip shows which gain was applied. Time moves
// only as far as a test renders: the render helper pulls a number of stereo frames and collects a
// report of the voices heard or ended in that block. Source ids tie the calls together, and the
// last part covers removal, reuse and rendering from a second thread.
constexpr int kRate = 44100;

/// A mono clip whose frame i holds i / 1000, so a resampled position reads straight off.
std::shared_ptr<const AudioClip> ramp(int frames, int rate = kRate, std::string name = "ramp") {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) / 1000.0f;
    return AudioClip::fromFloats(std::move(name), rate, 1, s);
}

std::shared_ptr<const AudioClip> level(float value, int frames, std::string name) {
    return AudioClip::fromFloats(std::move(name), kRate, 1,
                                 std::vector<float>(size_t(frames), value));
}

// One rendered block. Samples are interleaved, left then right, so output frame i sits at indices
// 2i and 2i + 1.
struct Block {
    std::vector<float> frames;
    std::vector<VoiceReport> report;
    float left(int i) const { return frames[size_t(2 * i)]; }
    float right(int i) const { return frames[size_t(2 * i + 1)]; }
};

// Starts from a fresh Block each time, so the report holds only what this call added. The buffer
// must have room for two floats per frame.
Block render(Mixer& m, int frames) {
    Block b;
    b.frames.resize(size_t(frames) * 2);
    m.render(b.frames.data(), frames, &b.report);
    return b;
}

// Gives the first entry with that clip name, or null. The pointer points into the block's report
// and is valid only while that block lives and is not reassigned.
const VoiceReport* find(const Block& b, const std::string& clip) {
    for (const auto& r : b.report)
        if (r.clip == clip) return &r;
    return nullptr;
}

struct PitchCase {
    float pitch;
    int clipRate;
    int playedFrames;  // output frames until a 100-frame clip ends
    int probe;         // an output frame ...
    float expected;    // ... and what it holds
};

// The clip advances by pitch * clipRate / kRate frames per output frame. At pitch 1.5 a 100-frame
// clip lasts 100 / 1.5 = 66.7, rounded up to 67 output frames, and output frame 10 reads position
// 15, which holds 0.015. With the clip at half the rate, output frame 9 reads position 4.5, giving
// 0.0045.
TEST(Mixer, PitchAndClipRateSetTheSpeedWithInterpolation) {
    const PitchCase cases[] = {
        {1.0f, kRate, 100, 37, 0.037f},     {2.0f, kRate, 50, 20, 0.040f},  // every other frame
        {0.5f, kRate, 200, 75, 0.0375f},     // halfway between frames 37 and 38
        {1.0f, kRate / 2, 200, 9, 0.0045f},  // a 22050 Hz clip resampled to 44100
        {1.5f, kRate, 67, 10, 0.015f},
    };
    for (const PitchCase& c : cases) {
        Mixer m(kRate);
        Mixer::SourceId s = m.addSource();
        m.setPitch(s, c.pitch);
        m.play(s, ramp(100, c.clipRate), false);
        Block b = render(m, 400);
        const VoiceReport* r = find(b, "ramp");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->frames, c.playedFrames) << "pitch " << c.pitch;
        EXPECT_TRUE(r->ended);
        EXPECT_FLOAT_EQ(r->pitch, c.pitch);
        EXPECT_NEAR(b.left(c.probe), c.expected, 1e-4) << "pitch " << c.pitch;
        EXPECT_NEAR(b.right(c.probe), c.expected, 1e-4) << "mono goes to both sides";
        EXPECT_EQ(b.left(c.playedFrames + 1), 0.0f) << "silent after the end";
        EXPECT_FALSE(m.isPlaying(s));
    }
}

TEST(Mixer, OneShotsPlayOverTheMainSoundAndEndOnTheirOwn) {
    Mixer m(kRate);
    Mixer::SourceId s = m.addSource();
    m.setVolume(s, 0.5f);
    m.play(s, level(0.5f, 1000, "music"), true);
    m.playOneShot(s, level(0.5f, 10, "shot"), 0.5f);
    EXPECT_EQ(m.oneShotsPlaying(s), 1);

    Block b = render(m, 20);
    // The music gives 0.5 * 0.5 = 0.25. The one-shot is scaled by the source's volume and by its
    // own, 0.5 * 0.5 * 0.5 = 0.125, for a sum of 0.375.
    EXPECT_NEAR(b.left(0), 0.5f * 0.5f + 0.5f * 0.5f * 0.5f, 1e-4);
    EXPECT_NEAR(b.left(15), 0.25f, 1e-4) << "the one-shot has ended";
    const VoiceReport* shot = find(b, "shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->oneShot);
    EXPECT_TRUE(shot->ended);
    EXPECT_EQ(shot->frames, 10);
    const VoiceReport* music = find(b, "music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->oneShot);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(m.oneShotsPlaying(s), 0);
    EXPECT_TRUE(m.isPlaying(s));

    // Two one-shots of the same clip add up; they follow the source's pitch.
    m.setPitch(s, 2.0f);
    m.playOneShot(s, level(0.5f, 10, "shot"), 1.0f);
    m.playOneShot(s, level(0.5f, 10, "shot"), 1.0f);
    b = render(m, 10);
    // The music's 0.25 plus 0.25 from each one-shot, now at full volume of its own: 0.75. At pitch
    // 2 their ten frames are used up after five output frames.
    EXPECT_NEAR(b.left(0), 0.25f + 2 * 0.25f, 1e-4);
    for (const auto& r : b.report) {
        if (r.oneShot) {
            EXPECT_EQ(r.frames, 5);
        }
    }
}

// At pitch 0.5 output frame 7 reads position 3.5, between the last value 0.003 and the first
// 0.000. Frame 8 reads position 4, which wraps to 0, and frame 11 reads 5.5, which wraps to 1.5.
TEST(Mixer, ALoopWrapsIntoItsFirstFrame) {
    Mixer m(kRate);
    Mixer::SourceId s = m.addSource();
    m.setPitch(s, 0.5f);
    m.play(s, ramp(4), true);
    Block b = render(m, 16);
    // Frames 0 1 2 3 at half speed; between the last and the first it interpolates back.
    EXPECT_NEAR(b.left(7), 0.0015f, 5e-5);  // halfway from 0.003 to 0.000
    EXPECT_NEAR(b.left(8), 0.0f, 5e-5);     // the second time round
    EXPECT_NEAR(b.left(11), 0.0015f, 5e-5);
    EXPECT_TRUE(m.isPlaying(s));
    m.setLoop(s, false);
    // The first 16 output frames covered exactly two rounds of the clip. This block is long enough
    // for two more, so with looping off the end is reached within it.
    b = render(m, 16);
    EXPECT_FALSE(m.isPlaying(s)) << "a loop switched off ends at its end";
}

TEST(Mixer, PitchZeroHoldsSilentAndResumesWhereItWas) {
    Mixer m(kRate);
    Mixer::SourceId s = m.addSource();
    m.play(s, ramp(100), false);
    render(m, 10);
    m.setPitch(s, 0.0f);
    Block held = render(m, 50);
    EXPECT_EQ(held.left(0), 0.0f);
    EXPECT_EQ(held.left(49), 0.0f);
    EXPECT_TRUE(m.isPlaying(s));
    m.setPitch(s, 1.0f);
    Block b = render(m, 5);
    // Ten frames were played before the hold and the fifty silent ones did not move the position,
    // so the clip goes on at frame 10, which holds 0.010.
    EXPECT_NEAR(b.left(0), 0.010f, 1e-4);
}

TEST(Mixer, StopPlayAgainAndRemoveAreReportedAsEnded) {
    Mixer m(kRate);
    Mixer::SourceId s = m.addSource();
    m.play(s, ramp(100), false);
    m.playOneShot(s, ramp(100, kRate, "shot"), 1.0f);
    render(m, 30);
    m.play(s, ramp(100), false);  // from the beginning again
    Block b = render(m, 1);
    EXPECT_NEAR(b.left(0), 0.0f + 0.030f, 1e-5) << "the one-shot went on, the clip restarted";
    // Three entries: the play that was replaced, its successor and the one-shot. The replaced play
    // comes first and has 0 frames because it was cut off before this block rendered any of it.
    ASSERT_GE(b.report.size(), 3u);
    EXPECT_TRUE(b.report[0].ended) << "the replaced play";
    EXPECT_EQ(b.report[0].frames, 0);

    m.stop(s);
    EXPECT_FALSE(m.isPlaying(s));
    EXPECT_EQ(m.oneShotsPlaying(s), 0);
    b = render(m, 10);
    EXPECT_EQ(b.left(0), 0.0f);
    EXPECT_EQ(b.report.size(), 2u);
    for (const auto& r : b.report) EXPECT_TRUE(r.ended);

    m.play(s, ramp(100), true);
    m.removeSource(s);
    EXPECT_EQ(m.sourceCount(), 0u);
    m.play(s, ramp(100), true);  // a forgotten source is ignored
    b = render(m, 10);
    // The one entry is the play ended by removeSource. The later play on the same id adds nothing.
    EXPECT_EQ(b.report.size(), 1u);
    EXPECT_EQ(b.left(5), 0.0f);
}

TEST(Mixer, ANewSourceStartsAfreshWhereARemovedOneWas) {
    // Removed sources' entries are kept for new ones: nothing of the old one may carry over.
    Mixer m(kRate);
    std::weak_ptr<const AudioClip> oldClip;
    for (int round = 0; round < 3; ++round) {
        Mixer::SourceId old = m.addSource();
        m.setVolume(old, 0.25f);
        m.setPitch(old, 2);
        m.setMusic(old, true);
        auto clip = level(0.5f, 1000, "old");
        oldClip = clip;
        m.play(old, clip, true);
        m.playOneShot(old, level(0.5f, 1000, "old shot"), 1.0f);
        // Drops the test's own reference. Otherwise the weak pointer could not expire, whatever
        // the mixer did with its copy.
        clip.reset();
        render(m, 5);
        m.removeSource(old);
        EXPECT_TRUE(oldClip.expired()) << "a removed source lets go of its clips";

        Mixer::SourceId fresh = m.addSource();
        // An id is not handed out again for the next source, so a stale one cannot reach whatever
        // was added after it.
        EXPECT_NE(fresh, old);
        EXPECT_FALSE(m.hasSource(old));
        EXPECT_FALSE(m.isPlaying(fresh));
        EXPECT_EQ(m.oneShotsPlaying(fresh), 0);
        // If the music flag carried over from the old source, this would silence the new one; a
        // leftover volume of 0.25 would show as 0.1 instead of 0.4.
        m.setMusicVolume(0);  // the new source is no music: it is still heard
        m.play(fresh, level(0.4f, 1000, "new"), false);
        Block b = render(m, 4);
        EXPECT_NEAR(b.left(0), 0.4f, 1e-5) << "full volume, no old sounds mixed in";
        EXPECT_NEAR(b.left(3), 0.4f, 1e-5);
        m.setMusicVolume(1);
        m.removeSource(fresh);
        render(m, 1);
    }
    EXPECT_EQ(m.sourceCount(), 0u);
}

TEST(Mixer, StereoKeepsItsSidesAndVolumesMultiply) {
    Mixer m(kRate);
    Mixer::SourceId s = m.addSource();
    m.setVolume(s, 0.5f);
    m.setMasterVolume(0.5f);
    m.play(s, AudioClip::fromFloats("stereo", kRate, 2, {0.8f, -0.4f, 0.8f, -0.4f}), false);
    Block b = render(m, 2);
    // Source volume 0.5 times master 0.5 leaves a quarter: 0.8 becomes 0.2 and -0.4 becomes -0.1.
    EXPECT_NEAR(b.left(0), 0.2f, 1e-4);
    EXPECT_NEAR(b.right(0), -0.1f, 1e-4);

    std::vector<int16_t> pcm(4);
    m.setMasterVolume(4.0f);
    m.play(s, AudioClip::fromFloats("loud", kRate, 2, {0.9f, -0.9f, 0.9f, -0.9f}), false);
    m.renderInt16(pcm.data(), 2);
    // The source volume is still 0.5, so the samples reach 0.9 * 0.5 * 4 = 1.8 on both sides. Both
    // are limited to the same magnitude, 32767.
    EXPECT_EQ(pcm[0], 32767) << "clipped, not wrapped";
    EXPECT_EQ(pcm[1], -32767);
}

TEST(Mixer, ASourceKeepsOnlyItsNewestOneShots) {
    Mixer m(kRate);
    Mixer::SourceId s = m.addSource();
    // Nothing is rendered in between, so no one-shot can finish by itself and the count below
    // reflects the limit alone.
    for (size_t i = 0; i < Mixer::kMaxOneShotsPerSource + 5; ++i) m.playOneShot(s, ramp(10), 1.0f);
    EXPECT_EQ(size_t(m.oneShotsPlaying(s)), Mixer::kMaxOneShotsPerSource);
}

TEST(Mixer, RendersOnAnotherThreadWhileTheGameChangesSources) {
    Mixer m(kRate);
    auto clip = ramp(64);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        std::vector<VoiceReport> report;
        while (!done.load()) {
            report.clear();
            m.render(out.data(), 256, &report);
            blocks.fetch_add(1);
        }
    });
    std::vector<Mixer::SourceId> ids;
    for (int i = 0; i < 2000; ++i) {
        // The first pass adds a source, so ids is never empty when it is used as the divisor
        // below. Removed ids stay in the list, so later passes also call the mixer with sources it
        // has forgotten.
        if (i % 7 == 0) ids.push_back(m.addSource());
        Mixer::SourceId s = ids[size_t(i) % ids.size()];
        m.setPitch(s, float(i % 5) * 0.5f);
        if (i % 3 == 0) m.play(s, clip, i % 2 == 0);
        m.playOneShot(s, clip, 0.5f);
        if (i % 11 == 0) m.stop(s);
        if (i % 13 == 0) m.removeSource(s);
        (void)m.isPlaying(s);
    }
    // Let the device thread have at least one block after all the changes (bounded wait).
    const int seen = blocks.load();
    // Two more blocks, because the first to finish may have begun before the last change. The
    // second must have started after it.
    for (int spin = 0; spin < 1000000 && blocks.load() < seen + 2; ++spin)
        std::this_thread::yield();
    done = true;
    device.join();
    EXPECT_GE(blocks.load(), seen + 2);
}

TEST(Mixer, MusicTakesTheMusicVolumeAndEverythingElseTheEffectsVolume) {
    Mixer m(kRate);
    Mixer::SourceId music = m.addSource(), effect = m.addSource();
    m.setMusic(music, true);
    m.setMasterVolume(0.5f);
    m.setMusicVolume(0.5f);
    m.setEffectsVolume(0.25f);
    m.play(music, AudioClip::fromFloats("music", kRate, 1, {0.8f, 0.8f}), false);
    Block b = render(m, 1);
    EXPECT_NEAR(b.left(0), 0.2f, 1e-4);
    // Without this stop the music's second frame would add another 0.2 to the effect's 0.8 * 0.5 *
    // 0.25 = 0.1.
    m.stop(music);
    m.play(effect, AudioClip::fromFloats("shot", kRate, 1, {0.8f, 0.8f}), false);
    b = render(m, 1);
    EXPECT_NEAR(b.left(0), 0.1f, 1e-4);
    m.setEffectsVolume(0);
    m.play(effect, AudioClip::fromFloats("shot", kRate, 1, {0.8f, 0.8f}), false);
    EXPECT_EQ(render(m, 1).left(0), 0.0f) << "effects at 0 are silent";
}

}  // namespace
}  // namespace iron
