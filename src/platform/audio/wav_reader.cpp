// The WAV reader: RIFF chunks, the format chunk (plain or extensible PCM) and the sample data.
#include "platform/audio/wav_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace iron {

namespace {

// Turns the bytes of a WAV file into an AudioClip. loadWavFile reads the whole file into memory
// and hands it to readWav, which checks the 12-byte header, walks the chunks and copies the
// samples out. readFormat accepts only 16-bit PCM in one or two channels, and the code after the
// walk relies on those limits. Failures go through fail, which stores the message, and reach the
// caller as a null pointer.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Anything faster than this is not a sound file we made; it would only waste memory.
constexpr uint32_t kMaxSampleRate = 384000;

// Builds the value byte by byte, low byte first, so neither alignment nor the machine's byte order
// matters: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t readU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t readU32(const uint8_t* p) {
    // Each byte is widened before its shift; left as an int, a high byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) {
    return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) &&
           p[3] == uint8_t(tag[3]);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Always returns false, so readFormat can report and leave in one statement; a null `error` just
// drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The caller must already have checked that `size` bytes are present at `body`. `f` is filled
// before the checks, so its contents count only when this returns true.
bool readFormat(const uint8_t* body, uint32_t size, Format& f, std::string* error) {
    if (size < 16)
        return fail(error, "the format chunk is too short (" + std::to_string(size) + " bytes)");
    f.tag = readU16(body);
    f.channels = readU16(body + 2);
    f.sampleRate = readU32(body + 4);
    f.blockAlign = readU16(body + 12);
    f.bits = readU16(body + 14);
    if (f.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID at offset 24.
        if (size < 40) return fail(error, "the extensible format chunk is too short");
        // The replaced tag then passes through the same PCM check as a plain one.
        f.tag = readU16(body + 24);
    }
    if (f.tag != kFormatPcm)
        return fail(error,
                    "only PCM samples are supported (format code " + std::to_string(f.tag) + ")");
    if (f.bits != 16)
        return fail(error, "only 16-bit samples are supported (this file has " +
                               std::to_string(f.bits) + " bits)");
    if (f.channels != 1 && f.channels != 2)
        return fail(error, "only mono and stereo are supported (this file has " +
                               std::to_string(f.channels) + " channels)");
    if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate)
        return fail(error,
                    "the sample rate " + std::to_string(f.sampleRate) + " Hz is out of range");
    // Leaves blockAlign at 2 or 4, never 0, so readWav can divide by it.
    if (f.blockAlign != f.channels * 2)
        return fail(error, "the block size " + std::to_string(f.blockAlign) + " does not match " +
                               std::to_string(f.channels) + " channels of 16 bits");
    return true;
}

}  // namespace

std::shared_ptr<const AudioClip> readWav(std::span<const uint8_t> bytes, std::string name,
                                         std::string* error) {
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    if (n < 12) {
        fail(error, "not a WAV file: only " + std::to_string(n) + " bytes");
        return nullptr;
    }
    if (!tagIs(p, "RIFF")) {
        fail(error, "not a WAV file: no RIFF header");
        return nullptr;
    }
    if (!tagIs(p + 8, "WAVE")) {
        fail(error, "not a WAV file: the RIFF form is not WAVE");
        return nullptr;
    }

    std::optional<Format> format;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t at = 12;
    // A chunk header takes 8 bytes; this test also keeps `n - bodyAt` below from wrapping around.
    while (at + 8 <= n) {
        const uint8_t* chunk = p + at;
        const uint32_t size = readU32(chunk + 4);
        const size_t bodyAt = at + 8;
        const size_t left = n - bodyAt;
        if (tagIs(chunk, "fmt ")) {
            if (size > left) {
                fail(error, "the format chunk is cut short");
                return nullptr;
            }
            Format f;
            if (!readFormat(p + bodyAt, size, f, error)) return nullptr;
            // Set only after validation, so a filled `format` is a usable one.
            format = f;
        } else if (tagIs(chunk, "data")) {
            if (size > left) {
                fail(error, "the sample data is cut short (" + std::to_string(size) +
                                " bytes declared, " + std::to_string(left) + " present)");
                return nullptr;
            }
            // Points into the caller's bytes, so the samples are copied before returning. If the
            // format has not come yet, the walk goes on to look for it.
            data = p + bodyAt;
            dataSize = size;
            if (format) break;  // nothing after the samples matters once the format is known
        } else if (size > left) {
            break;  // a broken trailing chunk we would skip anyway
        }
        // Chunks are padded to an even length.
        at = bodyAt + size_t(size) + (size & 1u);
    }
    if (!format) {
        fail(error, "no format chunk");
        return nullptr;
    }
    if (!data) {
        fail(error, "no sample data chunk");
        return nullptr;
    }
    // With stereo frames of 4 bytes, 10 bytes leave 2 over and are refused; an empty data chunk
    // passes and gives a clip without samples.
    if (dataSize % format->blockAlign != 0) {
        fail(error, "the sample data (" + std::to_string(dataSize) +
                        " bytes) is not a whole number of frames");
        return nullptr;
    }
    // Counts samples over both channels, not frames: 8 stereo bytes make 4 samples, or 2 frames.
    std::vector<int16_t> samples(dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(readU16(data + 2 * i));
    return std::make_shared<const AudioClip>(std::move(name), int(format->sampleRate),
                                             int(format->channels), std::move(samples));
}

std::shared_ptr<const AudioClip> loadWavFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, path + ": cannot open the file");
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail(error, path + ": cannot read the file");
        return nullptr;
    }
    // Collected locally so that the path can be put in front of readWav's message.
    std::string reason;
    auto clip = readWav(bytes, std::filesystem::path(path).stem().string(), &reason);
    if (!clip) fail(error, path + ": " + reason);
    return clip;
}

}  // namespace iron
