// SdlAudioOutput: the sound device, pulling the mixer's frames from SDL's audio thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_output.h"

namespace iron {

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override;
    /// Opens the default device (stereo, 16-bit, 44.1 or 48 kHz as it prefers); false with a
    /// reason when there is no sound device, and the game plays on silently.
    bool start(Mixer& mixer, std::string* error) override;
    void stop() override;
    bool isRunning() const { return device_ != 0; }
    /// Holds the sound where it is (the window lost the focus) and lets it go on again.
    void setPaused(bool paused);

  private:
    static void fill(void* self, uint8_t* stream, int bytes);
    Mixer* mixer_ = nullptr;
    uint32_t device_ = 0;
};

}  // namespace iron
