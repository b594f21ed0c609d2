// The `ironshift` program: hands its command line to the dispatcher (in a browser page, with
// the page's storage and exit status around it).
#include <cstdlib>
#include <iostream>

#include "app/cli.h"
#ifdef __EMSCRIPTEN__
#include "app/page_main.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#ifdef __EMSCRIPTEN__
    return iron::app::runInPage(std::move(args));
#else
    return iron::app::runCommandLine(args, std::cout, std::cerr,
                                     [](const char* name) { return std::getenv(name); },
                                     argc > 0 ? argv[0] : "");
#endif
}
