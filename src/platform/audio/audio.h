// The audio module: clips, sources, the mixer and its outputs.
//
// What it offers: `AudioClip` (16-bit PCM WAV files, mono or stereo, loaded as media of kind
// "audio"), the `AudioSource` component (clip, volume, pitch, loop, play on activate; play,
// stop, one-shot, is playing), the process-wide `Mixer` that mixes every playing sound with
// pitch into stereo frames (with a gain per sound group: effects and music), and the `AudioOutput`
// interface with `NullAudioOutput`, which records what played for tests and headless runs. The
// sound device of the desktop plugs in as another AudioOutput.
//
// Who calls it, when: game components call sources on the main thread, in any callback. An
// output pulls frames from the mixer on its own thread (the device) or in the draw phase of
// each frame (the null output); the mixer guards what both threads share with one mutex.
// Sounds run in real time: they play on while the game is frozen at time scale 0.
// `registerAudioComponents()` registers the component and the "audio" media loader once at
// start-up, before any scene is loaded.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/audio/null_audio_output.h"
#include "platform/audio/wav_reader.h"

namespace iron {

/// Registers AudioSource (fields "clip", "volume", "pitch", "loop", "playOnActivate", "music";
/// methods "Play", "Stop") and the loader of "audio" media (WAV files). Safe to call twice.
void registerAudioComponents();

}  // namespace iron
