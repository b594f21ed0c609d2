// The browser page's main: the same commands, the store kept in IndexedDB, the exit status on
// the page. Built only for the browser.
#include "app/page_main.h"

#include <cstdlib>
#include <iostream>

#include "app/cli.h"
#include "platform/prefs/prefs.h"
#include "platform/web/web.h"

namespace iron::app {

void tellAboutStore() {
    if (!web::storageAvailable()) {
        web::showNotice(
            "This browser does not let the game keep files here (a private window?): you can play, "
            "but progress lasts only until the page is closed.");
        return;
    }
    if (const auto& copy = PrefsStore::shared().damagedCopy())
        web::showNotice("Your saved progress could not be read. It was kept aside as " +
                        copy->filename().string() + " and a fresh start begins.");
}

int runInPage(std::vector<std::string> args) {
    // The page without a command plays the game from the main menu.
    if (args.empty()) args.push_back("play");
    web::keepStoreInBrowser();
    int status = runCommandLine(
        args, std::cout, std::cerr, [](const char* name) { return std::getenv(name); },
        "./ironshift");
    std::cout.flush();
    std::cerr.flush();
    web::flushStore();
    web::reportExit(status);
    return status;
}

}  // namespace iron::app
