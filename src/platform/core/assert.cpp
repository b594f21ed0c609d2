// The assertion handler: log and abort by default, replaceable in tests.
#include "platform/core/assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/log.h"

namespace iron {
namespace {

// Sends failed assertions to one process-wide handler: assertFailed calls whatever
// setAssertHandler installed last, or this default, which logs and aborts.
void defaultHandler(std::string_view condition, std::string_view message, const char* file, int line) {
    log::error(std::string("assertion failed: ") + std::string(condition) + " (" + std::string(message) +
               ") at " + file + ":" + std::to_string(line));
    std::abort();
}

AssertHandler& handler() {
    // Built on first use, so an assertion during another file's static initialisation still finds
    // it.
    static AssertHandler h = defaultHandler;
    return h;
}

}  // namespace

AssertHandler setAssertHandler(AssertHandler h) {
    AssertHandler previous = std::move(handler());
    // An empty `h` restores the default rather than leaving assertFailed an empty function to
    // call.
    handler() = h ? std::move(h) : AssertHandler(defaultHandler);
    return previous;
}

void assertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
    handler()(condition, message, file, line);
}

}  // namespace iron
