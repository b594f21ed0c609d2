// AudioOutput: where the mixer's frames go (a sound device, or the recording null output).
#pragma once

#include <string>

namespace iron {

class Mixer;

/// An output pulls frames from a mixer at its own pace: a sound device from its own thread
/// (it calls Mixer::render or renderInt16 from there), the null output once a frame.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// Starts pulling from `mixer`, first setting the mixer's rate to the output's. False
    /// with a reason in `error` when the output cannot start (no device).
    virtual bool start(Mixer& mixer, std::string* error) = 0;
    /// Stops pulling; after it returns the output no longer touches the mixer.
    virtual void stop() = 0;
};

}  // namespace iron
