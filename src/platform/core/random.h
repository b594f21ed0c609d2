// The one seedable source of uniform random numbers the game draws from.
#pragma once

#include <cstdint>
#include <random>

namespace iron {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    /// A whole number in the closed range [lo, hi] (the bounds are swapped when hi < lo).
    int range(int lo, int hi);
    /// A float in the closed range [lo, hi].
    float range(float lo, float hi);
    /// A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

    /// The process-wide source the game uses; tests and `--seed` reseed it.
    static Random& shared();

private:
    std::mt19937_64 engine_;
};

}  // namespace iron
