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
    for (char ch : url) {
        auto u = static_cast<unsigned char>(ch);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Platform::openUrl(std::string_view url) {
    if (!isSafeWebAddress(url)) {
        log::warning("refused to open \"" + std::string(url.substr(0, 200)) +
                     "\": only http and https addresses are opened");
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
