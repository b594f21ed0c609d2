// Baking and laying out the interface font with stb_truetype.
#include "platform/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace iron::render {

// Reads a TrueType font into memory and turns text into textured quads. load keeps the raw file in
// font_, and at bakes one single-channel GL texture per pixel size the first time that size is
// asked for, then keeps it. layout and measure both decode the text with codepoints and read the
// same baked records, so a width and the drawn text agree. They give an empty result while font_
// is empty, but at reads font_ unchecked, so call it after a successful load, with a GL context
// current.
bool FontAtlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the interface font";
        return false;
    }
    font_.assign(std::istreambuf_iterator<char>(in), {});
    stbtt_fontinfo info;
    if (font_.empty() || !stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0))) {
        error = path + ": not a font stb_truetype can read";
        // An empty font_ is the mark for no font, which layout and measure test.
        font_.clear();
        return false;
    }
    return true;
}

FontAtlas::~FontAtlas() {
    // Deleting textures needs the GL context, so the atlas must go before the context does.
    for (auto& [size, b] : baked_)
        if (b->texture) glDeleteTextures(1, &b->texture);
}

const FontAtlas::Baked& FontAtlas::at(int pixelSize) {
    // Sizes outside the range share the nearest allowed one: a request for 200 gets the 160 atlas,
    // and the result's pixelSize says 160.
    pixelSize = std::clamp(pixelSize, 6, kMaxPixelSize);
    auto it = baked_.find(pixelSize);
    if (it != baked_.end()) return *it->second;
    auto b = std::make_unique<Baked>();
    b->pixelSize = pixelSize;
    // The side doubles until about 18 glyph heights fit: 14 px needs 252 and stays at 256, 20 px
    // needs 360 and gets 512, 160 px needs 2880 and gets 4096.
    int side = 256;
    while (side < pixelSize * 18 && side < 4096) side *= 2;
    b->side = side;
    std::vector<unsigned char> bitmap(size_t(side) * size_t(side));
    b->chars.resize(sizeof(stbtt_bakedchar) * kCharCount);
    auto* chars = reinterpret_cast<stbtt_bakedchar*>(b->chars.data());
    stbtt_BakeFontBitmap(font_.data(), 0, float(pixelSize), bitmap.data(), side, side, kFirstChar, kCharCount, chars);
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, float(pixelSize));
    b->ascent = float(ascent) * scale;
    b->descent = float(descent) * scale;
    glGenTextures(1, &b->texture);
    glBindTexture(GL_TEXTURE_2D, b->texture);
    // Rows of one-byte texels are read without padding. This is global GL state and stays at 1
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    // No mipmaps are uploaded, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The map holds pointers, so a returned reference stays valid while other sizes are baked.
    return *baked_.emplace(pixelSize, std::move(b)).first->second;
}

std::vector<int> FontAtlas::codepoints(std::string_view s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // Stays '?' for a stray continuation byte, a sequence cut off by the end of the text, and
        // a four-byte character, which is skipped whole. The two bytes C3 A9 give (3 << 6) | 0x29
        // = 233.
        int cp = '?';
        size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 0x6 && i + 1 < s.size()) cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f), len = 2;
        else if ((c >> 4) == 0xe && i + 2 < s.size()) cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f), len = 3;
        else if ((c >> 3) == 0x1e) len = 4;
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::vector<GlyphQuad> FontAtlas::layout(std::string_view text, int pixelSize, float x, float y) {
    std::vector<GlyphQuad> out;
    if (font_.empty()) return out;
    const Baked& b = at(pixelSize);
    auto* chars = reinterpret_cast<const stbtt_bakedchar*>(b.chars.data());
    for (int cp : codepoints(text)) {
        int index = cp - kFirstChar;
        // Characters outside 32 to 255 are drawn as '?', a newline among them, so the text is
        // always one line.
        if (index < 0 || index >= kCharCount) index = '?' - kFirstChar;
        stbtt_aligned_quad q;
        // Moves the pen x on by the glyph's advance, which is the amount measure adds up.
        stbtt_GetBakedQuad(chars, b.side, b.side, index, &x, &y, &q, 1);
        out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
    }
    return out;
}

float FontAtlas::measure(std::string_view text, int pixelSize) {
    if (font_.empty()) return 0;
    const Baked& b = at(pixelSize);
    auto* chars = reinterpret_cast<const stbtt_bakedchar*>(b.chars.data());
    float w = 0;
    for (int cp : codepoints(text)) {
        int index = cp - kFirstChar;
        if (index < 0 || index >= kCharCount) index = '?' - kFirstChar;
        w += chars[index].xadvance;
    }
    return w;
}

// The copy under assetsDir wins over the system's. With an empty assetsDir the first path is
// relative and is skipped. When neither file exists the system path is still returned, so load can
// name it in its error.
std::string findInterfaceFont(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    for (const fs::path& p : {fs::path(assetsDir) / "fonts" / "DejaVuSans.ttf",
                              fs::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")})
        if (!assetsDir.empty() || p.is_absolute())
            if (fs::exists(p)) return p.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace iron::render
