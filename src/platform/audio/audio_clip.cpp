// AudioClip construction and the float form used by tests and generated sounds.
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/assert.h"

namespace iron {

// Builds clips from 16-bit samples, whole frames only. fromFloats() converts its input and then
// goes through this constructor, so both ways in meet the same checks and trimming.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::make_shared<const std::string>(std::move(name))),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    IRON_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
    IRON_ASSERT(channels == 1 || channels == 2, "a clip is mono or stereo");
    // Rounds down: 5 stereo samples make 2 frames, and the fifth is dropped.
    frames_ = int64_t(samples_.size()) / channels_;
    samples_.resize(size_t(frames_ * channels_));  // a trailing half frame would read past the end
}

std::shared_ptr<const AudioClip> AudioClip::fromFloats(std::string name, int sampleRate,
                                                       int channels,
                                                       const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = std::clamp(samples[i], -1.0f, 1.0f);
        // Full scale up would be 32768, one more than int16_t holds, so 1.0 becomes 32767, while
        // 0.5 becomes 16384 and reads back as 0.5.
        pcm[i] = int16_t(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

}  // namespace iron
