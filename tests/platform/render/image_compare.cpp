// Reference-image comparison for the drawing tests.
#include "image_compare.h"

#include <stb/stb_image.h>

#include <cstdlib>

namespace iron::test {

// Loads a PNG as RGBA and counts the pixels in which two images differ, leaving a picture of where
// they do. The output image is written only after a successful load, and pixels are compared only
// when both sizes match.
bool loadPng(const std::string& path, RgbaImage& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

Comparison compareImages(const RgbaImage& actual, const RgbaImage& reference, int tolerance) {
    Comparison c;
    c.sameSize = actual.width == reference.width && actual.height == reference.height;
    // The loop indexes both buffers by the size of one, so unequal images stop here. failingShare
    // is then still 0, so callers have to check sameSize as well.
    if (!c.sameSize) return c;
    c.difference = actual;
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        bool fails = false;
        for (int ch = 0; ch < 3; ++ch)
            if (std::abs(int(actual.pixels[i + ch]) - int(reference.pixels[i + ch])) > tolerance) fails = true;
        if (fails) {
            ++c.failing;
            c.difference.pixels[i] = 255;
            c.difference.pixels[i + 1] = 0;
            c.difference.pixels[i + 2] = 0;
        } else {
            // A quarter of the brightness, 200 becoming 50, lets the red pixels stand out.
            for (int ch = 0; ch < 3; ++ch) c.difference.pixels[i + ch] = c.difference.pixels[i + ch] / 4;
        }
        c.difference.pixels[i + 3] = 255;
    }
    c.failingShare = double(c.failing) / double(actual.width * actual.height);
    return c;
}

}  // namespace iron::test
