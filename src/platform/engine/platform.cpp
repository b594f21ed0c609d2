// Opening web pages safely, headless or on the desktop.
#include "platform/engine/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace iron {

namespace {

/// A character no address we open may hold: controls (also the C1 ones, as UTF-8), the
/// space, and quotes, which an opener or a page could read as the end of the address.
bool forbidden(std::string_view url, size_t i) {
    const auto u = static_cast<unsigned char>(url[i]);
    if (u <= 0x20 || u == 0x7f || u == '"' || u == '\'' || u == '`') return true;
    return u == 0xc2 && i + 1 < url.size() && static_cast<unsigned char>(url[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(url[i + 1]) <= 0x9f;
}

/// `url` fit for a log line: printable ASCII as it is, quotes and backslashes escaped, every
/// other byte as \xNN, long ones cut.
std::string escapedForLog(std::string_view url) {
    constexpr size_t kLongest = 200;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kLongest; ++i) {
        const auto u = static_cast<unsigned char>(url[i]);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    if (url.size() > kLongest) out += "...";
    return out;
}

}  // namespace

bool isSafeWebAddress(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    size_t rest;
    if (startsWithNoCase("https://"))
        rest = 8;
    else if (startsWithNoCase("http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    // The host must start right away: no empty host, no "http:///path".
    char first = url[rest];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
    for (size_t i = 0; i < url.size(); ++i)
        if (forbidden(url, i)) return false;
    // No user info ("https://name@host/"): the part before an "@" is easily mistaken for the
    // host by whoever reads the address. Browsers end the host at a backslash too, other
    // readers do not: an "@" anywhere before the path is refused either way.
    const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    return authority.find('@') == std::string_view::npos;
}

bool Platform::openUrl(std::string_view url) {
    if (!isSafeWebAddress(url)) {
        log::warning("refused to open \"" + escapedForLog(url) +
                     "\": only http and https addresses with a host and no user name, spaces, "
                     "quotes or control characters are opened");
        return false;
    }
    return launchBrowser(std::string(url));
}

bool HeadlessPlatform::launchBrowser(const std::string& url) {
    log::plain("open web page: " + url);
    opened_.push_back(url);
    return true;
}

bool DesktopPlatform::launchBrowser(const std::string& url) {
    // Arguments go to the opener as a list; nothing is ever read by a shell.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::warning("could not start xdg-open to open a web page");
        return false;
    }
    // Reap it in the background so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace iron
