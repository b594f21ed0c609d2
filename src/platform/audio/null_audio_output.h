// NullAudioOutput: pulls frames without a device and records what played (tests, headless runs).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"

namespace iron {

/// One play or one-shot as the null output heard it.
struct PlayedSound {
    uint64_t playId = 0;
    std::string clip;
    bool oneShot = false;
    bool loop = false;
    float firstPitch = 1;  // the pitch when it was first heard
    float pitch = 1;       // the pitch in the latest block
    int64_t frames = 0;    // output frames it played for
    bool ended = false;    // it reached its end or was stopped
};

class NullAudioOutput : public AudioOutput {
  public:
    /// Oldest entries are dropped beyond this, so a long headless run keeps a bounded record.
    static constexpr size_t kMaxRecord = 4096;

    explicit NullAudioOutput(int sampleRate = Mixer::kDefaultSampleRate)
        : sampleRate_(sampleRate) {}
    ~NullAudioOutput() override;

    bool start(Mixer& mixer, std::string* error) override;
    void stop() override;

    /// Renders `frames` frames now and records what played (after start).
    void pull(int frames);
    /// Renders `seconds` of sound, carrying the part of a frame left over to the next call.
    void advance(double seconds);
    /// Pulls each frame's real step in the engine's draw phase, so sounds run in real time
    /// (they go on while the game is frozen) and end when their length has been played.
    void followFrames(Engine& engine);

    int sampleRate() const { return sampleRate_; }
    /// Everything heard, oldest first.
    const std::deque<PlayedSound>& played() const { return played_; }
    /// Entries for one clip, in the order they started.
    std::vector<PlayedSound> playedClip(const std::string& clip) const;
    int64_t framesPulled() const { return framesPulled_; }
    /// The interleaved stereo frames of the latest pull.
    const std::vector<float>& lastBlock() const { return block_; }
    void clearRecord() { played_.clear(); }

  private:
    void record(const VoiceReport& r);
    void unfollow();

    int sampleRate_;
    Mixer* mixer_ = nullptr;
    double carry_ = 0;
    int64_t framesPulled_ = 0;
    std::vector<float> block_;
    std::vector<VoiceReport> reports_;
    std::deque<PlayedSound> played_;
    Engine* engine_ = nullptr;
    MainThreadPoster engineAlive_;
    int hook_ = 0;
};

}  // namespace iron
