// What the engine asks of the machine it runs on: opening a web page, quitting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace iron {

/// Only http and https addresses with a host, no user info ("https://name@host/") and no
/// spaces, quotes or control characters pass.
bool isSafeWebAddress(std::string_view url);

class Platform {
  public:
    virtual ~Platform() = default;
    /// Opens `url` in the player's browser; refuses anything `isSafeWebAddress` does not
    /// pass, with a warning line that shows the address escaped (never its raw bytes).
    /// Returns whether it was handed over.
    bool openUrl(std::string_view url);
    /// Asks the game to quit at the end of the frame.
    virtual void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuit() { quitRequested_ = false; }

  protected:
    virtual bool launchBrowser(const std::string& url) = 0;

  private:
    bool quitRequested_ = false;
};

/// Headless runs and tests: pages are logged ("open web page: URL") and remembered.
class HeadlessPlatform : public Platform {
  public:
    const std::vector<std::string>& openedUrls() const { return opened_; }

  protected:
    bool launchBrowser(const std::string& url) override;

  private:
    std::vector<std::string> opened_;
};

/// The desktop: starts the desktop's opener (xdg-open) with an argument list, no shell.
class DesktopPlatform : public Platform {
  protected:
    bool launchBrowser(const std::string& url) override;
};

}  // namespace iron
