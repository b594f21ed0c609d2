// The browser build's glue with its page: the store kept in the browser's storage, the page's
// command line and output, notices over the game, opening pages, the main loop.
//
// What it offers: `keepStoreInBrowser` (the preferences store's folder copied into IndexedDB
// after every committed write), `storageAvailable`, `reportExit` (the page learns a command's
// exit status once its writes are kept), `showNotice`, `nextPageEvent` (page hidden or shown),
// `WebPlatform`, `runMainLoop`.
//
// Who calls it, when: the app's main and its window runner, on the main thread. The page's
// own script (web/index.html with pre.js) mounts the kept folder and reads it back from
// IndexedDB before main runs, and turns the URL's `args` parameter into main's arguments.
// Built only for the browser.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/platform.h"
#include "platform/ui/layout.h"

namespace iron::web {

/// The folder the browser keeps across visits; the preferences store lives under it.
inline constexpr const char* kPersistentFolder = "/persistent";

/// Whether the browser let the game keep files (a private window may refuse IndexedDB); when
/// not, progress lasts only as long as the page.
bool storageAvailable();

/// Makes every commit of the preferences store copy the kept folder into the browser's
/// storage, and copies it once now (a damaged file moved aside at open is kept too).
void keepStoreInBrowser();

/// Starts copying the kept folder into the browser's storage; a copy asked for while one runs
/// follows it.
void flushStore();

/// Sets `document.body.dataset.exit` to `status` once every copy asked for so far is done, so
/// a page closed after it loses nothing.
void reportExit(int status);

/// Shows `text` over the game until tapped (or for some seconds); also a console line.
void showNotice(const std::string& text);

/// Counts a drawn frame for the page (`Module.ironFrames`); the first one's time since the page
/// started loading goes to `document.body.dataset.firstFrame` (milliseconds).
void frameDrawn();

/// The screen's safe area as the page measures it (CSS safe-area insets times the device pixel
/// ratio): left, top, right, bottom, in the canvas's pixels.
UiInsets safeArea();

/// What the page told the game since it last asked: the page was hidden, or shown again.
enum class PageEvent { None, Hidden, Shown };
/// The oldest event not yet taken, or None.
PageEvent nextPageEvent();

/// Runs `frame` once per display refresh until it returns false. Never returns: the stack of
/// the caller stays as it is for the frames (nothing after the call runs).
[[noreturn]] void runMainLoop(std::function<bool()> frame);

/// Pages open in a new tab of the browser (only http and https, as everywhere).
class WebPlatform : public Platform {
  protected:
    bool launchBrowser(const std::string& url) override;
};

}  // namespace iron::web
