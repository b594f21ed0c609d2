// Recordings: what is written reads back exactly, and every kind of bad file is refused with its
// line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bot/recording.h"

namespace iron {
namespace {

// Feeds the parser from memory, so a test can write a whole recording as a string. An empty result
// means the text was refused, and `error` then holds the message, which the callers compare or
// print.
std::optional<Recording> readText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return Recording::read(in, error);
}

const char* kHead = "ironshift-recording 1\nrun mode 2 level 3 vehicle 1 seed 7 from menu\n";

TEST(Recording, WhatIsWrittenReadsBackBitForBit) {
    Recording r;
    r.mode = 3;
    r.level = 12;
    r.vehicle = 7;
    r.seed = 4242;
    r.fromMenu = false;
    r.store = {{"LevelCompleted3", 12}, {"TotalCash", -5}};
    // Floats that have no short decimal form must come back as the same bits.
    r.actions = {{0, BotAction::press({640.25f, 359.999f}, "play")},
                 {0, BotAction::drive(1.0f / 3.0f, -0.1f, 0)},
                 {5, BotAction::stick({0.70710677f, -1})},
                 {5, BotAction::release()},
                 {9, BotAction::look({1e-7f, -0.333333343f})}};
    // Past the last action's frame, 9. An end that comes before the last action is refused, as one
    // of the bad files below shows.
    r.frames = 10;
    std::ostringstream out;
    r.write(out);

    std::string error;
    auto back = readText(out.str(), error);
    // Stops the test here on a refusal, since the lines below dereference the optional.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->mode, 3);
    EXPECT_EQ(back->level, 12);
    EXPECT_EQ(back->vehicle, 7);
    EXPECT_EQ(back->seed, 4242u);
    EXPECT_FALSE(back->fromMenu);
    EXPECT_EQ(back->store, r.store);
    EXPECT_EQ(back->frames, 10);
    ASSERT_EQ(back->actions.size(), r.actions.size());
    // Two actions share frame 0 and two share frame 5, so this also checks that actions within one
    // frame keep their order. Every field is compared whatever the kind, so the fields a kind does
    // not use must come back unchanged too.
    for (size_t i = 0; i < r.actions.size(); ++i) {
        const BotAction &a = r.actions[i].action, &b = back->actions[i].action;
        EXPECT_EQ(back->actions[i].frame, r.actions[i].frame);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.point.x, b.point.x) << i;  // exactly, not nearly
        EXPECT_EQ(a.point.y, b.point.y) << i;
        EXPECT_EQ(a.throttle, b.throttle) << i;
        EXPECT_EQ(a.steering, b.steering) << i;
        EXPECT_EQ(a.brake, b.brake) << i;
        EXPECT_EQ(a.label, b.label) << i;
    }
}

TEST(Recording, CommentsBlankLinesAndWindowsLineEndsAreFine) {
    std::string error;
    // The press line ends in \r\n and its label is the last word on it, so a reader that left the
    // \r in place would return "ok\r" and fail the label check.
    auto r = readText(std::string(kHead) + "# a note\n\r\n3 press 1 2 ok\r\nend 4\r\n", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->actions.size(), 1u);
    EXPECT_EQ(r->actions[0].action.label, "ok");
}

/// A stream that never ends: `start`, then `pattern` over and over, as a device like
/// /dev/zero reads.
class Endless : public std::streambuf {
  public:
    // The read pointers point into the object's own `start_`, so they can be set only once the
    // members are built, and a copy would still read from the original. With an empty `start` the
    // first read goes straight to `underflow`.
    Endless(std::string start, std::string pattern)
        : start_(std::move(start)), pattern_(std::move(pattern)) {
        setg(start_.data(), start_.data(), start_.data() + start_.size());
    }

  protected:
    // Called each time the buffer runs out. It rewinds to the head of the pattern and never
    // reports end of file, so only the reader's own limits can stop the read. The pattern needs at
    // least one character. `to_int_type` keeps a byte of 0xFF from looking like end of file.
    int_type underflow() override {
        setg(pattern_.data(), pattern_.data(), pattern_.data() + pattern_.size());
        return traits_type::to_int_type(pattern_[0]);
    }

  private:
    std::string start_, pattern_;
};

TEST(Recording, AStreamThatNeverEndsIsReadOnlyUpToALimit) {
    // The first two cases hit the limit on one line. In the third, each comment is 1 + 4000 + 1 =
    // 4002 characters, short enough to pass as a line, so only the total can stop it, after about
    // 16,769 of them.
    const struct {
        const char* what;
        // Strings rather than C strings, because the first pattern is a single NUL character,
        // which a C string would lose.
        std::string start, pattern;
        const char* error;
    } cases[] = {
        {"zeros", "", std::string(1, '\0'), "1: the line is longer than 4096 characters"},
        {"one endless line", kHead, "x", "3: the line is longer than 4096 characters"},
        {"endless comments", kHead, "#" + std::string(4000, 'c') + "\n",
         "the recording is larger than 67108864 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Endless endless(c.start, c.pattern);
        std::istream in(&endless);
        std::string error;
        EXPECT_FALSE(Recording::read(in, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST(Recording, OnlyARegularFileOfAReasonableSizeIsRead) {
    // A writable array, because `mkdtemp` replaces the X's in place with the name it made.
    char pattern[] = "/tmp/ironshift-recording-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a reader
    // that did so would hang this test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        // The inner scope closes the stream, so the buffered header is written out before the file
        // is resized.
        std::ofstream big(dir / "big.txt");
        big << kHead;
    }
    // One byte over the limit, to test the check at its edge.
    std::filesystem::resize_file(dir / "big.txt", kLargestRecording + 1);  // sparse
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(dir / "good.txt") << kHead << "end 0\n";
    const struct {
        std::string path;
        const char* error;  // empty: read
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {(dir / "fifo").string(), "not a regular file"},  // and no wait for a writer
        {dir.string(), "not a regular file"},
        {(dir / "none.txt").string(), "cannot be opened"},
        {(dir / "big.txt").string(), "larger than a recording may be"},
        {(dir / "good.txt").string(), ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto r = Recording::readFile(c.path, error);
        EXPECT_EQ(bool(r), *c.error == 0) << c.path << ": " << error;
        // `rfind` from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(Recording, ManyStoredKeysReadAndOneStoredTwiceAmongThemIsFound) {
    // Enough keys to make a slow duplicate check show: comparing each key with all the earlier
    // ones would take about 5 billion comparisons.
    constexpr int kKeys = 100'000;
    std::string text = kHead;
    for (int i = 0; i < kKeys; ++i) text += "store Key" + std::to_string(i) + " " + "1\n";
    std::string error;
    auto r = readText(text + "end 0\n", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->store.size(), size_t(kKeys));
    EXPECT_FALSE(readText(text + "store Key77777 2\nend 0\n", error));
    EXPECT_EQ(error, std::to_string(kKeys + 3) + ": the key Key77777 is stored twice");
}

// One refused text. `what` also becomes part of the test's name, so it must stay distinct from the
// others once its punctuation and spaces are replaced.
struct BadFile {
    const char* what;
    std::string text;
    const char* error;  // the start of the message
};

class BadRecording : public testing::TestWithParam<BadFile> {};

TEST_P(BadRecording, IsRefusedWithItsLine) {
    std::string error;
    EXPECT_FALSE(readText(GetParam().text, error));
    // Matching only the start pins the line number and the kind of error, and leaves the rest of
    // the wording free to change.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << "got: " << error;
}

// The header as a `std::string`, so the cases can append to it with +, which does not join two C
// strings.
const std::string head = kHead;

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecording,
    testing::Values(
        BadFile{"empty", "", "1: the file is empty"},
        BadFile{"another file", "PK\x03\x04 zip\n", "1: not an ironshift recording"},
        BadFile{"a later version", "ironshift-recording 2\n", "1: a recording of version 2"},
        BadFile{"no run line", "ironshift-recording 1\n0 release\nend 1\n",
                "2: the \"run\" line must come"},
        BadFile{"a bad mode",
                "ironshift-recording 1\nrun mode 4 level 1 vehicle 0 seed 1 from menu\n",
                "2: the mode must be"},
        BadFile{"a bad start",
                "ironshift-recording 1\nrun mode 1 level 1 vehicle 0 seed 1 from moon\n",
                "2: expected \"run mode"},
        BadFile{"two run lines", head + "run mode 1 level 1 vehicle 0 seed 1 from menu\n",
                "3: a second"},
        BadFile{"cut short", head + "0 release\n", "4: the \"end\" line is missing"},
        BadFile{"frames going back", head + "5 release\n4 release\nend 6\n",
                "4: frame 4 comes after frame 5"},
        BadFile{"a negative frame", head + "-1 release\nend 1\n", "3: expected a frame number"},
        BadFile{"a huge frame", head + "99999999999 release\nend 1\n",
                "3: expected a frame number"},
        BadFile{"an unknown action", head + "0 jump 1 2\nend 1\n", "3: unknown action \"jump\""},
        BadFile{"too few values", head + "0 drive 1 0\nend 1\n", "3: \"drive\" takes 3 values"},
        BadFile{"a stick past its rim", head + "0 stick 0 1.5\nend 1\n", "3: y must be a number"},
        BadFile{"not a number", head + "0 look nan 0\nend 1\n", "3: x must be a number"},
        BadFile{"an infinite press", head + "0 press inf 3\nend 1\n", "3: a press's x must be"},
        BadFile{"brake below 0", head + "0 drive 0 0 -1\nend 1\n", "3: the brake must be"},
        BadFile{"a key stored twice", head + "store A 1\nstore A 2\nend 0\n",
                "4: the key A is stored twice"},
        BadFile{"store after actions", head + "0 release\nstore A 1\nend 1\n",
                "4: \"store\" lines must come"},
        BadFile{"a value too big", head + "store A 2147483648\nend 0\n",
                "3: expected \"store KEY VALUE\""},
        BadFile{"an end before the last action", head + "9 release\nend 3\n",
                "4: expected \"end FRAMES\""},
        BadFile{"lines after the end", head + "end 0\n0 release\n", "4: nothing may follow"},
        BadFile{"a very long line", head + std::string(5000, 'x') + "\n", "3: the line is longer"}),
    [](const testing::TestParamInfo<BadFile>& param) {
        // Test names may hold only letters, digits and underscores, so "brake below 0" becomes
        // "brake_below_0". The cast in the loop is needed because `isalnum` is undefined for
        // negative values, which a plain char can have.
        std::string name;
        for (char c : std::string(param.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace iron
