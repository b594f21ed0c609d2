// The program in a browser page: the page's command line, its output and exit status.
#pragma once

#include <string>
#include <vector>

namespace iron::app {

/// Runs `args` (from the URL's `args` parameter; none plays from the main menu) as the
/// command line does, keeps the store in the browser's storage, and tells the page the exit
/// status once the store's last copy is kept. `play` never returns: it runs in the page's loop.
int runInPage(std::vector<std::string> args);

/// Says on the page what became of the preferences store at open: kept aside when damaged,
/// or not kept at all when the browser refuses storage. Nothing outside the browser.
void tellAboutStore();

}  // namespace iron::app
