// Comparing a drawn image with its reference picture, with a tolerance.
#pragma once

#include <string>
#include <vector>

namespace iron::test {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // rows from the top, RGBA
};

bool loadPng(const std::string& path, RgbaImage& out);

struct Comparison {
    bool sameSize = false;
    long failing = 0;      // pixels differing by more than the tolerance in any channel
    double failingShare = 0;
    RgbaImage difference;  // failing pixels red, the rest a faded copy
};

/// A pixel fails when a channel differs by more than `tolerance` (out of 255).
Comparison compareImages(const RgbaImage& actual, const RgbaImage& reference, int tolerance = 4);

}  // namespace iron::test
