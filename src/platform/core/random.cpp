// Uniform random numbers over a 64-bit Mersenne twister; the same seed gives the same game.
#include "platform/core/random.h"

#include <utility>

namespace iron {

int Random::range(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // Drawn by hand rather than with std::uniform_int_distribution so every standard library
    // gives the same numbers for the same seed (replays depend on it).
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = engine_();
    } while (r >= limit);
    return int(int64_t(lo) + int64_t(r % span));
}

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 random bits over [0, 1] inclusive of both ends.
    double u = double(engine_() >> 40) / double((1u << 24) - 1);
    return float(lo + (hi - lo) * u);
}

Random& Random::shared() {
    static Random r(1);
    return r;
}

}  // namespace iron
