// Mixer: the sounds playing now, mixed with pitch and volume into stereo frames for an output.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/block_pool.h"

namespace iron {

/// What one sound did during one `render` call; outputs that record what played read these.
struct VoiceReport {
    uint64_t playId = 0;  // one per play or one-shot, never reused by a mixer
    std::string clip;
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    int frames = 0;      // output frames it was playing for in this call
    bool ended = false;  // it reached its end (or was stopped) in this call
};

/// The game talks to the mixer through sources (one per AudioSource): each has one main sound
/// (play/stop, looping or not, pitch, volume) and any number of one-shots over it, which
/// follow the source's pitch and volume. Sources are changed on the main thread; an output
/// renders from its own thread. One mutex guards the shared state; a render holds it only for
/// the length of one block.
class Mixer {
  public:
    using SourceId = uint32_t;
    static constexpr int kChannels = 2;
    static constexpr int kDefaultSampleRate = 44100;
    /// A source keeps at most this many one-shots; a new one replaces the oldest. Without an
    /// output pulling frames nothing ever ends, and a long headless battle must not pile up.
    static constexpr size_t kMaxOneShotsPerSource = 16;
    /// How many removed sources' entries are kept for reuse.
    static constexpr size_t kMaxSpareSources = 256;
    static constexpr float kMaxPitch = 8;

    explicit Mixer(int sampleRate = kDefaultSampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// The process-wide mixer that AudioSource components play through.
    static Mixer& shared();
    /// Forgets every source and sound, back to every volume 1 at 44100 Hz (tests).
    void reset();

    int sampleRate() const;
    /// The output's rate (44100 or 48000 Hz usually); clips of any rate are resampled to it.
    void setSampleRate(int rate);
    float masterVolume() const;
    void setMasterVolume(float volume);
    /// The player's volumes for music and for everything else (effects, engines, clicks),
    /// 0 to 1, on top of the master volume. A source counts as music once `setMusic` says so.
    float musicVolume() const;
    void setMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);
    /// The player's switches for music and for everything else: a group switched off is
    /// silent whatever its volume, while its sounds go on (a loop comes back in step).
    bool musicOn() const;
    void setMusicOn(bool on);
    bool effectsOn() const;
    void setEffectsOn(bool on);

    SourceId addSource();
    /// Stops its sounds and forgets it; unknown ids are ignored everywhere.
    void removeSource(SourceId id);
    void setVolume(SourceId id, float volume);
    /// 1 plays at the clip's own speed and pitch, 2 an octave up in half the time; 0 holds
    /// the sound silent where it is. Clamped to [0, kMaxPitch].
    void setPitch(SourceId id, float pitch);
    void setLoop(SourceId id, bool loop);
    /// The source plays music: the music volume applies to it rather than the effects volume.
    void setMusic(SourceId id, bool music);
    /// Starts `clip` from its beginning as the source's main sound, replacing what it played.
    void play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop);
    /// Plays `clip` once over whatever the source plays, at `volumeScale` times its volume.
    void playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale);
    /// Stops the main sound and the one-shots.
    void stop(SourceId id);
    /// Stops the main sound only; one-shots play on.
    void stopMain(SourceId id);
    bool hasSource(SourceId id) const;
    /// The main sound is playing (one-shots do not count).
    bool isPlaying(SourceId id) const;
    int oneShotsPlaying(SourceId id) const;
    size_t sourceCount() const;

    /// Mixes `frames` stereo frames into `out` (interleaved left, right; overwritten) and
    /// advances every sound. Called by an output, from any thread; `report` (optional) gets
    /// one entry per sound that played.
    void render(float* out, int frames, std::vector<VoiceReport>* report = nullptr);
    /// The same as 16-bit samples, clipped.
    void renderInt16(int16_t* out, int frames, std::vector<VoiceReport>* report = nullptr);

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        float volumeScale = 1;
        bool loop = false;
        bool oneShot = false;
        uint64_t playId = 0;
    };
    struct Source {
        float volume = 1;
        float pitch = 1;
        bool music = false;
        bool hasMain = false;
        Voice main;
        PooledVector<Voice> oneShots;
    };
    /// A sound stopped between renders, told to the next render's report.
    struct StoppedVoice {
        uint64_t playId;
        std::shared_ptr<const std::string> clip;  // its name: the clip itself may go now
        float pitch;
        bool oneShot, loop;
    };
    /// Mixes one voice into `out`; false when it has ended.
    bool mixVoice(Voice& v, const Source& s, float* out, int frames,
                  std::vector<VoiceReport>* report) const;
    static void reportStopped(const Voice& v, float pitch, std::vector<StoppedVoice>* pending);
    /// Reports the main sound and every one-shot of `s` as stopped (the mutex is held).
    void reportAllStopped(const Source& s);

    mutable std::mutex mutex_;
    int sampleRate_;
    float masterVolume_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool musicOn_ = true;
    bool effectsOn_ = true;
    SourceId nextSource_ = 1;
    uint64_t nextPlay_ = 1;
    // Ordered, so a render's report reads the same every run; its entries live in the block
    // pool, as sources come and go with shots and wrecks.
    using SourceMap = std::map<SourceId, Source, std::less<SourceId>,
                               BlockAllocator<std::pair<const SourceId, Source>>>;
    SourceMap sources_;
    // Entries of removed sources, kept for the next sources so that a shot or a wreck that
    // starts a sound allocates nothing once the battle has warmed up.
    std::vector<SourceMap::node_type> spare_;
    std::vector<StoppedVoice> stopped_;  // reported by the next render
};

}  // namespace iron
