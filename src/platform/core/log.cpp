// Developer log lines and the replaceable sink they go to.
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace iron {
namespace {

// Sends each log line to one replaceable sink. The mutex and the sink are function-local statics
// built on first use, so logging works even while other statics are being initialised. write holds
// the mutex for the whole sink call and setSink swaps under the same mutex, so a sink must neither
// log nor call setSink. LogCapture installs a sink that fills its own list and puts the old one
// back on destruction, so nested captures must end in reverse order.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

void defaultSink(LogLevel level, std::string_view line) {
    switch (level) {
        // The explicit precision is needed because a string_view need not end in a null character.
        case LogLevel::Plain: std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); break;
        case LogLevel::Warning:
            std::fprintf(stderr, "warning: %.*s\n", int(line.size()), line.data());
            break;
        case LogLevel::Error:
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
            break;
    }
}

LogSink& currentSink() {
    static LogSink sink = defaultSink;
    return sink;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Plain: return "plain";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum.
    return "plain";
}

namespace log {

void write(LogLevel level, std::string_view line) {
    std::lock_guard lock(sinkMutex());
    currentSink()(level, line);
}
void plain(std::string_view line) { write(LogLevel::Plain, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

LogSink setSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    // An empty std::function would throw when write calls it, so the default takes its place.
    currentSink() = sink ? std::move(sink) : LogSink(defaultSink);
    return previous;
}

}  // namespace log

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay where it is; the text is
    // copied because the view may not outlive the call.
    previous_ = log::setSink(
        [this](LogLevel level, std::string_view line) { lines_.push_back({level, std::string(line)}); });
}

LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts matching lines, not occurrences; an empty fragment matches every line.
size_t LogCapture::count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace iron
