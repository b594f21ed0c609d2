// The page side of the browser build: storage copies, the exit status, notices, opening pages
// and the main loop, through the page's script (pre.js).
#include <emscripten.h>

#include "platform/prefs/prefs.h"
#include "platform/web/web.h"

namespace iron::web {

namespace {

// JavaScript bodies: clang-format does not know their syntax.
// clang-format off
EM_JS(int, ironStorageAvailable, (), {
    return Module.ironStorage && Module.ironStorage.ok ? 1 : 0;
});
EM_JS(void, ironFlush, (), {
    if (Module.ironStorage) Module.ironStorage.flush();
});
EM_JS(void, ironReportExit, (int status), {
    var done = function() { document.body.dataset.exit = String(status); };
    if (Module.ironStorage) Module.ironStorage.whenKept(done); else done();
});
EM_JS(void, ironNotice, (const char* text), {
    if (Module.ironNotice) Module.ironNotice(UTF8ToString(text));
});
// With "noopener" the browser tells nothing back; a blocked pop-up is the player's choice.
EM_JS(void, ironOpenPage, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(void, ironFrameDrawn, (), {
    Module.ironFrames = (Module.ironFrames | 0) + 1;
    if (Module.ironFrames === 1) document.body.dataset.firstFrame = String(performance.now());
});
EM_JS(void, ironSafeArea, (float* out), {
    var s = Module.ironSafeArea || [0, 0, 0, 0];
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = s[i];
});
// The page's events as numbers: 0 none, then PageEvent's order.
EM_JS(int, ironNextPageEvent, (), {
    var events = Module.ironPageEvents;
    if (!events || !events.length) return 0;
    return {hidden: 1, shown: 2}[events.shift()] | 0;
});
// clang-format on

void callFrame(void* frame) {
    auto& f = *static_cast<std::function<bool()>*>(frame);
    if (!f()) emscripten_cancel_main_loop();
}

}  // namespace

bool storageAvailable() {
    return ironStorageAvailable() != 0;
}

void flushStore() {
    ironFlush();
}

void keepStoreInBrowser() {
    PrefsStore::setAfterCommit([] { flushStore(); });
    flushStore();
}

void reportExit(int status) {
    ironReportExit(status);
}

void showNotice(const std::string& text) {
    ironNotice(text.c_str());
}

PageEvent nextPageEvent() {
    switch (ironNextPageEvent()) {
        case 1:
            return PageEvent::Hidden;
        case 2:
            return PageEvent::Shown;
        default:
            return PageEvent::None;
    }
}

UiInsets safeArea() {
    float sides[4] = {0, 0, 0, 0};
    ironSafeArea(sides);
    return {sides[0], sides[1], sides[2], sides[3]};
}

void frameDrawn() {
    ironFrameDrawn();
}

void runMainLoop(std::function<bool()> frame) {
    // Kept for the rest of the page's life: the loop calls it until it says stop.
    auto* kept = new std::function<bool()>(std::move(frame));
    emscripten_set_main_loop_arg(callFrame, kept, 0, 1);
    __builtin_unreachable();
}

bool WebPlatform::launchBrowser(const std::string& url) {
    ironOpenPage(url.c_str());
    return true;
}

}  // namespace iron::web
