// The developer log: plain text lines at three levels, to stderr or to a sink a test installs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

enum class LogLevel { Plain, Warning, Error };

const char* logLevelName(LogLevel level);

/// Where log lines go. The default writes "warning: ..." / "error: ..." / plain lines to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace log {
void plain(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);
/// Replaces the sink; returns the previous one. An empty sink restores the default.
LogSink setSink(LogSink sink);
}  // namespace log

/// Collects log lines while it lives (tests); restores the previous sink afterwards.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// Texts only, in order.
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace iron
