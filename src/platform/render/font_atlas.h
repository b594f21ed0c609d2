// FontAtlas: the interface font (DejaVu Sans) baked by stb_truetype at each pixel size it is
// drawn at, so text stays crisp at every scale.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl.h"

namespace iron::render {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down from the baseline origin
    float s0, t0, s1, t1;  // atlas coordinates
};

class FontAtlas {
public:
    /// Reads the font file; false with a reason when it cannot.
    bool load(const std::string& path, std::string& error);
    ~FontAtlas();

    struct Baked {
        GLuint texture = 0;
        int side = 0;
        int pixelSize = 0;
        float ascent = 0, descent = 0;
        std::vector<unsigned char> chars;  // stbtt_bakedchar records, kept opaque here
    };
    /// The atlas for text `pixelSize` pixels tall (baked on first use).
    const Baked& at(int pixelSize);
    /// Width in pixels of `text` at `pixelSize`.
    float measure(std::string_view text, int pixelSize);
    /// Glyph quads of `text` starting at the pen position (x, baseline y), y growing downward.
    std::vector<GlyphQuad> layout(std::string_view text, int pixelSize, float x, float y);

    static std::vector<int> codepoints(std::string_view utf8);
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 224;  // Latin-1 beyond ASCII too
    static constexpr int kMaxPixelSize = 160;

private:
    std::vector<unsigned char> font_;
    std::map<int, std::unique_ptr<Baked>> baked_;
};

/// The interface font on this machine (fonts-dejavu-core), or under assets/fonts.
std::string findInterfaceFont(const std::string& assetsDir);

}  // namespace iron::render
