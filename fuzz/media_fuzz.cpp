// Fuzzes the media readers that designer files name: WAV clips, material and animation-graph
// files. Any input either reads or says why; none crashes or reads out of bounds.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/anim/animation_graph.h"
#include "platform/audio/wav_reader.h"
#include "platform/visual/material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the reader, so one corpus holds seeds for all three.
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    std::string error;
    bool ok = false;
    switch (data[0] % 3) {
        case 0: ok = iron::readWav(rest, "clip", &error) != nullptr; break;
        case 1: ok = iron::parseMaterial(text, "fuzz.material.json", &error) != nullptr; break;
        case 2: ok = iron::parseAnimationGraph(text, "fuzz.animgraph.json", &error) != nullptr; break;
    }
    if (!ok && error.empty()) std::abort();  // a refusal always says why
    return 0;
}
