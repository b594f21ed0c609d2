// Reading WAV files (16-bit PCM, mono or stereo) into audio clips, with a clear message for bad
// ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace iron {

/// Parses a whole WAV file held in memory. On a bad file returns null and puts a one-line
/// reason in `error` ("not a WAV file: no RIFF header"); never throws or reads out of bounds.
std::shared_ptr<const AudioClip> readWav(std::span<const uint8_t> bytes, std::string name,
                                         std::string* error);

/// Reads the file at `path`; the clip is named after the file ("tank_fire" for
/// "assets/audio/tank_fire.wav"). Errors start with the path.
std::shared_ptr<const AudioClip> loadWavFile(const std::string& path, std::string* error);

}  // namespace iron
