// Builds WAV files in memory, whole or deliberately broken, for the reader's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iron::test {

inline void putU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void putU32(std::vector<uint8_t>& b, uint32_t v) {
    putU16(b, v & 0xFFFF);
    putU16(b, v >> 16);
}
inline void putTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

/// The fields of a WAV file; each can be set to something wrong.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: the right one
    std::vector<int16_t> samples{0, 1000, -1000};
    bool withFormat = true;
    bool withData = true;
    int dataSizeOverride = -1;  // declared size of the data chunk, when it should lie
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    bool junkFirst = false;  // an odd-sized chunk before the format, padded to even

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> body;
        putTag(body, wave);
        if (junkFirst) {
            putTag(body, "LIST");
            putU32(body, 3);
            body.insert(body.end(), {'a', 'b', 'c', 0});
        }
        if (withFormat) {
            putTag(body, "fmt ");
            putU32(body, 16);
            putU16(body, format);
            putU16(body, channels);
            putU32(body, rate);
            const uint16_t align =
                blockAlign >= 0 ? uint16_t(blockAlign) : uint16_t(channels * bits / 8);
            putU32(body, rate * align);
            putU16(body, align);
            putU16(body, bits);
        }
        if (withData) {
            putTag(body, "data");
            putU32(body, dataSizeOverride >= 0 ? uint32_t(dataSizeOverride)
                                               : uint32_t(samples.size() * 2));
            for (int16_t s : samples) putU16(body, uint16_t(s));
        }
        std::vector<uint8_t> out;
        putTag(out, riff);
        putU32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

}  // namespace iron::test
