// Float text: the library's charconv for floats, or printf/strtof used so as to round-trip.
#include "platform/core/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace iron {

// For libraries without floating-point charconv (the browser build's). The fewest significant
// digits that read back as the same float are found by trying 1 to 9 (9 always does); the
// program never changes the C locale, so '.' is the decimal point.

std::to_chars_result detail::portableFloatToChars(char* first, char* last, float value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        // The fewest significant digits that read back as `value`, as d.ddde±x.
        char sci[48];
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
            if (std::strtof(sci, nullptr) == value) break;
        }
        const char* s = sci;
        std::string sign;
        if (*s == '-') sign = "-", ++s;
        const char* e = std::strchr(s, 'e');
        std::string digits;
        for (const char* c = s; c < e; ++c)
            if (*c != '.') digits += *c;
        const int exponent = std::atoi(e + 1);
        // Both forms, the shorter taken (the plain one on a tie), as std::to_chars does.
        std::string scientific = digits.substr(0, 1);
        if (digits.size() > 1) scientific += "." + digits.substr(1);
        std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
        if (power.size() < 2) power = "0" + power;
        scientific += std::string("e") + (exponent < 0 ? "-" : "+") + power;
        std::string plain;
        if (exponent < 0) {
            plain = "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else if (digits.size() <= size_t(exponent) + 1) {
            // A whole number: every digit counts the same, so to_chars writes the exact value.
            char whole[64];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
            plain = whole;
        } else {
            plain =
                digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
        text = sign + (plain.size() <= scientific.size() ? plain : scientific);
    }
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

std::from_chars_result detail::portableFloatFromChars(const char* first, const char* last,
                                                      float& value) {
    // strtof would also take blanks, '+', hexadecimal and text past `last`: refuse those first.
    std::string text(first, last);
    size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (at >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
          text[at] == 'i' || text[at] == 'I' || text[at] == 'n' || text[at] == 'N'))
        return {first, std::errc::invalid_argument};
    if (text.find_first_of("xXpP") != std::string::npos && text.compare(at, 3, "nan") != 0)
        text = text.substr(0, text.find_first_of("xXpP"));
    errno = 0;
    char* end = nullptr;
    float read = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && std::isinf(read)) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc{}};
}

std::to_chars_result floatToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return detail::portableFloatToChars(first, last, value);
#endif
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return detail::portableFloatFromChars(first, last, value);
#endif
}

}  // namespace iron
