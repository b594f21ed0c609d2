// The SDL audio device as an output of the mixer.
#include "platform/window/sdl_audio_output.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace iron {

// Opens SDL's default sound device, whose audio thread then pulls frames from the mixer through
// the fill callback, with this object as userdata. The mixer is borrowed, and a device id of 0
// means closed. Destruction has to close the device, because the callback keeps a raw pointer to
// this object.
SdlAudioOutput::~SdlAudioOutput() { stop(); }

bool SdlAudioOutput::start(Mixer& mixer, std::string* error) {
    stop();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = Mixer::kDefaultSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::fill;
    want.userdata = this;
    mixer_ = &mixer;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        mixer_ = nullptr;
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    // SDL may grant another rate than the one asked for, so the mixer takes the granted one before
    // the device, which opens paused, starts pulling.
    mixer.setSampleRate(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::stop() {
    if (device_ != 0) {
        // Closing waits for the callback to finish, so the mixer is left alone afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_ = nullptr;
}

void SdlAudioOutput::fill(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // With two channels a frame is 4 bytes, so 4096 bytes make 1024 frames.
    int frames = bytes / int(sizeof(int16_t) * Mixer::kChannels);
    if (out->mixer_) out->mixer_->renderInt16(reinterpret_cast<int16_t*>(stream), frames);
    else SDL_memset(stream, 0, size_t(bytes));
}

void SdlAudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace iron
