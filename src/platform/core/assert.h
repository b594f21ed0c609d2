// IRON_ASSERT: what must hold. The handler is replaceable so tests can see a failed assertion.
#pragma once

#include <functional>
#include <string_view>

namespace iron {

using AssertHandler =
    std::function<void(std::string_view condition, std::string_view message, const char* file, int line)>;

/// Replaces the handler (the default logs an error and aborts); returns the previous one.
AssertHandler setAssertHandler(AssertHandler handler);
void assertFailed(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace iron

#define IRON_ASSERT(condition, message)                                        \
    do {                                                                       \
        if (!(condition)) ::iron::assertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
