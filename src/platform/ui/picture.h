// Picture: an image file (PNG and the other formats stb_image reads) as RGBA pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iron {

struct Picture {
    static constexpr const char* kMediaKind = "picture";

    int width = 0;
    int height = 0;
    /// Rows from the top, four bytes (red, green, blue, alpha) per pixel.
    std::vector<uint8_t> pixels;
};

/// Reads the picture at `path`; the media loader of kind "picture". On a problem returns null
/// and sets `error` to "path: message".
std::shared_ptr<const Picture> loadPicture(const std::string& path, std::string* error);

}  // namespace iron
