// Fuzzes the recording reader: any input either reads or says why with a line number, never
// crashes, and whatever reads writes back to text that reads again to the same recording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bot/recording.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

std::string written(const iron::Recording& r) {
    std::ostringstream out;
    r.write(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto first = iron::Recording::read(in, error);
    if (!first) {
        if (error.empty() || error.find(':') == std::string::npos)
            fail("refused without a line", error);
        return 0;
    }
    const std::string text = written(*first);
    std::istringstream again(text);
    auto second = iron::Recording::read(again, error);
    if (!second) fail("what was written does not read back", error + "\n" + text);
    if (written(*second) != text) fail("reading back changed the recording", text);
    return 0;
}
