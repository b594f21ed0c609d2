// The WAV reader: good files of each layout, and a clear reason (never a crash) for bad ones.
#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "wav_bytes.h"

namespace iron {
namespace {

using test::WavLayout;

// Runs the WAV reader on files built in memory by WavLayout, and at the end on real files through
// the registered media loader. Good layouts must come back with their rate, channels and exact
// samples. Broken ones must return no clip and fill in the error string. This helper covers the
// usual path, turning a layout into bytes and handing them to readWav.
std::shared_ptr<const AudioClip> read(const WavLayout& layout, std::string* error) {
    return readWav(layout.bytes(), "clip", error);
}

TEST(WavReader, ReadsMonoSamplesAsWritten) {
    WavLayout layout;
    // The extra chunk declares 3 bytes and is followed by one padding byte, so the format chunk is
    // found only if the reader moves on by 4.
    layout.junkFirst = true;  // chunks we do not know are skipped, padding included
    std::string error;
    auto clip = read(layout, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    ASSERT_EQ(clip->frames(), 3);
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 1000, -1000}));
}

TEST(WavReader, ReadsStereoAndTheExtensibleFormat) {
    WavLayout layout;
    layout.channels = 2;
    layout.samples = {100, -100, 200, -200};
    std::vector<uint8_t> bytes = layout.bytes();
    // Rewrite the format chunk as the extensible kind with a PCM sub-format.
    std::vector<uint8_t> ext;
    test::putTag(ext, "RIFF");
    // The RIFF size is left at 0 and the file must still load, so the reader cannot be relying on
    // this field.
    test::putU32(ext, 0);
    test::putTag(ext, "WAVE");
    test::putTag(ext, "fmt ");
    // The 40 bytes are the 16 of the plain format chunk, a 2-byte extension length and the 22
    // bytes of the extension it announces.
    test::putU32(ext, 40);
    test::putU16(ext, 0xFFFE);
    test::putU16(ext, 2);
    test::putU32(ext, 48000);
    test::putU32(ext, 48000 * 4);
    test::putU16(ext, 4);
    test::putU16(ext, 16);
    test::putU16(ext, 22);
    test::putU16(ext, 16);
    test::putU32(ext, 3);
    test::putU16(ext, 1);  // sub-format: PCM
    ext.insert(ext.end(), 14, 0);
    test::putTag(ext, "data");
    test::putU32(ext, 8);
    for (int16_t s : layout.samples) test::putU16(ext, uint16_t(s));

    for (const auto& file : {bytes, ext}) {
        std::string error;
        auto clip = readWav(file, "stereo", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frames(), 2);
        // The second sample of the second frame is index 1 * 2 + 1 = 3 in the interleaved data,
        // which is -200.
        EXPECT_FLOAT_EQ(clip->sample(1, 1), -200.0f / 32768.0f);
    }
}

struct BadWav {
    const char* what;
    WavLayout layout;
    const char* message;
};

// Starts from a valid layout and lets the change spoil it, so each case differs from a good file
// only in what it sets. The parameter is a plain function pointer, so the lambdas passed in cannot
// capture anything.
WavLayout with(void (*change)(WavLayout&)) {
    WavLayout s;
    change(s);
    return s;
}

// The default layout has three 16-bit samples, 6 bytes. Read as stereo, at 4 bytes a frame, that
// is one and a half frames; as three channels it is exactly one, so only the channel count can be
// refused. The declared size of 1000 goes far past the 6 bytes present.
TEST(WavReader, BadFilesGiveTheirReason) {
    const BadWav cases[] = {
        {"not RIFF", with([](WavLayout& s) { s.riff = "RIFX"; }), "no RIFF header"},
        {"not WAVE", with([](WavLayout& s) { s.wave = "AVI "; }), "not WAVE"},
        {"no format", with([](WavLayout& s) { s.withFormat = false; }), "no format chunk"},
        {"no data", with([](WavLayout& s) { s.withData = false; }), "no sample data"},
        {"8-bit", with([](WavLayout& s) { s.bits = 8; }), "only 16-bit"},
        {"float samples", with([](WavLayout& s) { s.format = 3; }), "only PCM"},
        {"three channels", with([](WavLayout& s) { s.channels = 3; }), "only mono and stereo"},
        {"no sample rate", with([](WavLayout& s) { s.rate = 0; }), "sample rate 0"},
        {"wrong block size", with([](WavLayout& s) { s.blockAlign = 3; }), "block size 3"},
        {"data cut short", with([](WavLayout& s) { s.dataSizeOverride = 1000; }), "cut short"},
        {"half a frame", with([](WavLayout& s) { s.channels = 2; }), "whole number of frames"},
    };
    for (const BadWav& c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.layout, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavReader, EveryTruncationOfAGoodFileIsRefusedCleanly) {
    WavLayout layout;
    layout.junkFirst = true;
    const std::vector<uint8_t> whole = layout.bytes();
    // Stops one byte before the full length, as the whole file is valid. The cuts fall inside each
    // header, the padded chunk and the samples, and every one must give a reason.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(n));
        std::string error;
        EXPECT_FALSE(readWav(cut, "cut", &error)) << n << " bytes";
        EXPECT_FALSE(error.empty()) << n << " bytes";
    }
}

TEST(WavReader, FileErrorsNameThePathAndTheMediaLoaderUsesTheReader) {
    registerAudioComponents();
    const auto* loader = registry().mediaLoader("audio");
    ASSERT_NE(loader, nullptr);

    const std::string dir = std::filesystem::path(testing::TempDir()).lexically_normal().string();
    const std::string bad = dir + "/broken.wav";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(bad, std::ios::binary) << "this is not a sound file";
    std::string error;
    EXPECT_FALSE((*loader)(bad, &error));
    EXPECT_EQ(error, bad + ": not a WAV file: no RIFF header");

    EXPECT_FALSE((*loader)(dir + "/missing.wav", &error));
    EXPECT_NE(error.find("missing.wav: cannot open"), std::string::npos) << error;

    const std::string good = dir + "/tank_fire.wav";
    const std::vector<uint8_t> bytes = WavLayout().bytes();
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    auto resource = (*loader)(good, &error);
    ASSERT_TRUE(resource) << error;
    // The loader returns a general resource, so the cast relies on "audio" yielding an AudioClip.
    // The clip is named after the file, without folder or extension.
    EXPECT_EQ(static_cast<const AudioClip*>(resource.get())->name(), "tank_fire");
    std::filesystem::remove(bad);
    std::filesystem::remove(good);
}

}  // namespace
}  // namespace iron
