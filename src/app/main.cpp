// The `ironshift` program: hands its command line to the dispatcher.
#include <cstdlib>
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return iron::app::runCommandLine(args, std::cout, std::cerr,
                                     [](const char* name) { return std::getenv(name); },
                                     argc > 0 ? argv[0] : "");
}
