// The battle-like world of the physics benchmark: its layout, shared by both ways of building it.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace iron::bench {

constexpr int kTanks = 40;
constexpr int kShells = 100;
constexpr int kRays = 20;
constexpr int kGrid = 129;
constexpr float kGround = 600;
constexpr float kShellSpeed = 500;
constexpr int kShellTicks = 40;  // a shell is fired again after this many ticks

inline std::vector<float> groundHeights() {
    std::vector<float> h;
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c)
            h.push_back(3 * std::sin(float(c) * 0.15f) * std::cos(float(r) * 0.11f));
    return h;
}

/// A small repeatable sequence, the same for both worlds.
struct Dice {
    uint32_t s = 12345;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
};

inline Vec3 tankStart(int i) {
    return {-120 + float(i % 8) * 30, 6, -60 + float(i / 8) * 30};
}
inline float tankSteering(int i) {
    return i % 2 ? 0.3f : -0.3f;
}
inline Vec3 buildingAt(int i) {
    return {-150 + float(i % 6) * 60, 4, 120 + float(i / 6) * 25};
}
constexpr int kBuildings = 24;

/// Where shell `i` is fired from and where to, for launch number `n`.
inline void shellLaunch(Dice& d, Vec3& from, Vec3& dir) {
    from = {d.next() * 400 - 200, 20 + d.next() * 20, d.next() * 400 - 200};
    dir = Vec3(d.next() - 0.5f, -0.3f - d.next() * 0.3f, d.next() - 0.5f).normalized();
}

}  // namespace iron::bench
