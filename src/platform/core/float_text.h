// Floats as the shortest text that reads back exactly, and read back: std::to_chars and
// std::from_chars where the C++ library has them for floats, a careful stand-in where not.
#pragma once

#include <charconv>

namespace iron {

/// The shortest text of `value` that reads back as the same float (as std::to_chars writes it).
std::to_chars_result floatToChars(char* first, char* last, float value);

/// Reads a float written in plain decimal or exponent form (as std::from_chars does): no
/// leading blanks or '+', the whole match or nothing.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

namespace detail {
/// The stand-ins used where the library has no float charconv; built everywhere so that tests
/// hold them to the library's results.
std::to_chars_result portableFloatToChars(char* first, char* last, float value);
std::from_chars_result portableFloatFromChars(const char* first, const char* last, float& value);
}  // namespace detail

}  // namespace iron
