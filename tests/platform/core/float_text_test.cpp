// The float text stand-ins against the C++ library's own charconv: the same text, the same value.
#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace iron {
namespace {

// Compares the portable float conversions in detail with std::to_chars and std::from_chars, which
// serve as the reference. Writing must produce identical text, and reading that text back must
// restore the same bits. A second test checks how much of a malformed or partly numeric string is
// taken. The two text helpers differ only in the function they call, and both turn a failure into
// the word "error", so a failure on one side alone shows up as a mismatch.
std::string libraryText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : "error";
}

std::string portableText(float v) {
    char buf[64];
    auto [end, ec] = detail::portableFloatToChars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : "error";
}

TEST(FloatText, WritesWhatTheLibraryWritesAndReadsItBack) {
    // Ties between the plain and exponent forms, powers of two and ten, the ends of the range.
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.5f,
                           0.1f,
                           0.3f,
                           1e-4f,
                           1e-3f,
                           1.5e-4f,
                           1e-5f,
                           1000.0f,
                           1e5f,
                           123456.0f,
                           1234567.0f,
                           1.5e10f,
                           16777216.0f,
                           0.02f,
                           1.0f / 3.0f,
                           3.14159265f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::lowest(),
                           8388608.5f,
                           2.0f / 60.0f};
    for (float v : table) EXPECT_EQ(portableText(v), libraryText(v)) << v;

    // A fixed seed makes every run test the same values, so a failure can be repeated.
    std::mt19937 random(16);
    for (int i = 0; i < 200000; ++i) {
        // Uses the random number as the float's bit pattern, which reaches all exponents,
        // subnormals and both signs far more evenly than picking numbers from a range. Patterns
        // that are infinite or not a number are skipped.
        float v = std::bit_cast<float>(uint32_t(random()));
        if (!std::isfinite(v)) continue;
        std::string text = portableText(v);
        ASSERT_EQ(text, libraryText(v));
        float back = 0;
        auto [stop, ec] =
            detail::portableFloatFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc{}) << text;
        ASSERT_EQ(stop, text.data() + text.size());
        // Compares bits because == treats 0 and -0 as equal and would miss a lost sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
    }
}

TEST(FloatText, ReadsOnlyWhatTheLibraryReads) {
    struct Case {
        const char* text;
        bool ok;
        size_t used;  // characters taken
    };
    // Reading stops at the last character that still completes a number: "0x10" gives only its 0,
    // "1e" leaves the e because no exponent digits follow, and "3.25e-2z" takes seven characters.
    // Leading spaces and a plus sign are refused outright.
    const Case cases[] = {{"1.5", true, 3},  {"-2e3", true, 4}, {"7x", true, 1},
                          {"0x10", true, 1}, {" 1", false, 0},  {"+1", false, 0},
                          {"", false, 0},    {"-", false, 0},   {"abc", false, 0},
                          {".5", true, 2},   {"1e", true, 1},   {"3.25e-2z", true, 7}};
    for (const Case& c : cases) {
        std::string text = c.text;
        float lib = -1, ours = -1;
        auto a = std::from_chars(text.data(), text.data() + text.size(), lib);
        auto b = detail::portableFloatFromChars(text.data(), text.data() + text.size(), ours);
        EXPECT_EQ(a.ec == std::errc{}, c.ok) << text;
        EXPECT_EQ(b.ec == std::errc{}, c.ok) << text;
        // For refused text only the failure itself is compared, not the stop position or the
        // value.
        if (!c.ok) continue;
        EXPECT_EQ(size_t(a.ptr - text.data()), c.used) << text;
        EXPECT_EQ(size_t(b.ptr - text.data()), c.used) << text;
        EXPECT_EQ(ours, lib) << text;
    }
}

}  // namespace
}  // namespace iron
