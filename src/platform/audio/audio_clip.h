// AudioClip: a sound held in memory as 16-bit samples, mono or stereo, at its own sample rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iron {

/// Immutable once made, so the mixer's thread may read it while the game holds it too.
class AudioClip {
  public:
    /// The media kind that designer fields of type Media<AudioClip> name.
    static constexpr const char* kMediaKind = "audio";

    /// `samples` are interleaved when `channels` is 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    /// Floats in [-1, 1] (clipped), for tests and generated sounds.
    static std::shared_ptr<const AudioClip> fromFloats(std::string name, int sampleRate,
                                                       int channels,
                                                       const std::vector<float>& samples);

    /// The file's name without folder and extension ("tank_fire"), or what the maker chose.
    const std::string& name() const { return *name_; }
    /// The name on its own, for what outlives the clip (the mixer's report of a stopped sound).
    const std::shared_ptr<const std::string>& sharedName() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int64_t frames() const { return frames_; }
    double seconds() const { return double(frames_) / sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    /// One sample as a float in [-1, 1); `frame` must be in range.
    float sample(int64_t frame, int channel) const {
        return float(samples_[size_t(frame * channels_ + channel)]) * (1.0f / 32768.0f);
    }

  private:
    std::shared_ptr<const std::string> name_;
    int sampleRate_;
    int channels_;
    int64_t frames_;
    std::vector<int16_t> samples_;
};

}  // namespace iron
