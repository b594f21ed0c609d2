// Material: how a surface or the sky looks, kept as a small JSON file under assets/.
//
// A file holds any of: "color" [r, g, b] or [r, g, b, a] from 0 to 1; "texture", a picture
// path under assets/; "skyTop" and "skyBottom", the colours a sky material fades between.
//   { "color": [0.8, 0.7, 0.5], "texture": "pictures/sand.png" }
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace iron {

struct Material {
    static constexpr const char* kMediaKind = "material";

    Color color = Color::white();
    /// Picture path under assets/, or empty for a plain colour.
    std::string texture;
    /// Sky gradient, top of the sky and horizon; both the colour when the file gives none.
    Color skyTop = Color::white();
    Color skyBottom = Color::white();
};

/// Parses a material file's text. On a problem returns null and sets `error` to
/// "file: /json/pointer: message".
std::shared_ptr<const Material> parseMaterial(std::string_view text, const std::string& file,
                                              std::string* error);
/// Reads and parses the file at `path`; the media loader of kind "material".
std::shared_ptr<const Material> loadMaterial(const std::string& path, std::string* error);

}  // namespace iron
