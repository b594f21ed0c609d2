// Raster: pixels blended by coverage, text through stb_truetype, PNGs through the renderer's
// writer.
#include "app/balance/raster.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/render/renderer.h"

namespace iron::app {

namespace {

// The font info is kept as shared_ptr<void> so the header needs no stb_truetype; the cast is valid
// because load() stores nothing else there. The pointer is null until a load succeeds, so callers
// test loaded() first.
const stbtt_fontinfo& infoOf(const std::shared_ptr<void>& info) {
    return *static_cast<const stbtt_fontinfo*>(info.get());
}

/// The code points of UTF-8 text; a broken sequence reads as '?'.
std::vector<int> codepoints(std::string_view text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one
        // more. A stray continuation byte, or anything from 0xF8 up, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it. Only one byte is skipped, so decoding picks up again at the next.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three extra
        // bytes. For C3 A9, 0xC3 & 0x1f is 3, and (3 << 6) | 0x29 gives 0xE9.
        int cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace

bool RasterFont::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves data_ empty, which ends in the same error as a file that
    // is not a font.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto info = std::make_shared<stbtt_fontinfo>();
    // The empty test must come first, since stb_truetype reads the header from data_ without
    // knowing its length. Index 0 takes the first font of a collection.
    if (data_.empty() ||
        !stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        // loaded() judges by data_ alone, so a failed load has to empty it.
        data_.clear();
        error = path + ": not a font that can be read";
        return false;
    }
    info_ = info;  // points into data_, which stays put from now on
    return true;
}

// Steps through the text just as Raster::text moves its pen, kerning and then advance, so the
// width is where the pen would end. Keep the two in step, or text placed by its measure will
// drift.
float RasterFont::measure(std::string_view text, float pixels) const {
    if (!loaded()) return 0;
    const stbtt_fontinfo& info = infoOf(info_);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
    float width = 0;
    int previous = 0;
    for (int cp : codepoints(text)) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        // Kerning belongs to a pair, so the first character has none; stb_truetype gives it in
        // font units, which scale turns into pixels.
        if (previous) width += scale * float(stbtt_GetCodepointKernAdvance(&info, previous, cp));
        width += scale * float(advance);
        previous = cp;
    }
    return width;
}

// The buffer starts at 255 throughout and only the colour bytes are overwritten, so each pixel is
// opaque. blend() leaves the fourth byte alone, which keeps it that way.
Raster::Raster(int width, int height, Rgb background)
    : width_(width), height_(height), rgba_(size_t(width) * size_t(height) * 4, 255) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = background.r;
        rgba_[i + 1] = background.g;
        rgba_[i + 2] = background.b;
    }
}

void Raster::blend(int x, int y, Rgb c, float alpha) {
    // Every shape ends up here, so this test is what lets disc, ring and text run over the edges
    // without clipping of their own.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    alpha = std::min(alpha, 1.0f);
    unsigned char* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    // Moves the old value towards the new by alpha: from 0 towards 200 at 0.25 gives 50.
    auto mix = [alpha](unsigned char under, uint8_t over) {
        return static_cast<unsigned char>(
            std::lround(float(under) + (float(over) - float(under)) * alpha));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
}

void Raster::box(float x0, float y0, float x1, float y1, Rgb c, float alpha) {
    // Corners may come in either order, and edges round outwards to whole pixels: 1.2 to 3.5
    // becomes 1 to 4 with the end excluded, so columns 1, 2 and 3 are filled.
    const int ax = int(std::floor(std::min(x0, x1))), bx = int(std::ceil(std::max(x0, x1)));
    const int ay = int(std::floor(std::min(y0, y1))), by = int(std::ceil(std::max(y0, y1)));
    for (int y = std::max(ay, 0); y < std::min(by, height_); ++y)
        for (int x = std::max(ax, 0); x < std::min(bx, width_); ++x) blend(x, y, c, alpha);
}

// The four bars lie inside the rectangle. They overlap at the corners, which does not show because
// they are drawn at full alpha.
void Raster::frame(float x0, float y0, float x1, float y1, Rgb c, float t) {
    box(x0, y0, x1, y0 + t, c);
    box(x0, y1 - t, x1, y1, c);
    box(x0, y0, x0 + t, y1, c);
    box(x1 - t, y0, x1, y1, c);
}

void Raster::disc(float cx, float cy, float radius, Rgb c, float alpha) {
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance is taken from the pixel's centre, and coverage falls from 1 to 0 across one
            // pixel at the rim: with radius 5, a distance of 4.5 gives 1, 5 gives 0.5 and 5.5
            // gives 0.
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            blend(x, y, c, alpha * std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
}

void Raster::ring(float cx, float cy, float radius, Rgb c, float t) {
    const int x0 = int(std::floor(cx - radius - t)), x1 = int(std::ceil(cx + radius + t));
    const int y0 = int(std::floor(cy - radius - t)), y1 = int(std::ceil(cy + radius + t));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Here d is the distance to the circle's line, inside or outside. With a thickness of
            // 2, coverage is full up to 0.5, half at 1 and gone at 1.5.
            const float d =
                std::fabs(std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius);
            blend(x, y, c, std::clamp(t / 2 + 0.5f - d, 0.0f, 1.0f));
        }
}

void Raster::line(float x0, float y0, float x1, float y1, Rgb c, float t, float alpha) {
    const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    const float r = t / 2;
    const int ax = int(std::floor(std::min(x0, x1) - r - 1)),
              bx = int(std::ceil(std::max(x0, x1) + r + 1));
    const int ay = int(std::floor(std::min(y0, y1) - r - 1)),
              by = int(std::ceil(std::max(y0, y1) + r + 1));
    for (int y = std::max(ay, 0); y <= std::min(by, height_ - 1); ++y)
        for (int x = std::max(ax, 0); x <= std::min(bx, width_ - 1); ++x) {
            const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
            // k is the nearest point along the segment, from 0 at the start to 1 at the end. For a
            // line from (0,0) to (10,0), a pixel at px = 12 gives 1.2, clamped to 1, so its
            // distance is taken from the end point; this rounds the ends. A line of no length
            // skips the division and draws a dot.
            const float k = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0;
            const float d = std::hypot(px - k * dx, py - k * dy);
            const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) blend(x, y, c, alpha * cover);
        }
}

void Raster::text(const RasterFont& font, float x, float y, std::string_view text, float pixels,
                  Rgb c) {
    if (!font.loaded()) return;
    const stbtt_fontinfo& info = infoOf(font.info_);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
    float pen = x;
    int previous = 0;
    for (int cp : codepoints(text)) {
        if (previous) pen += scale * float(stbtt_GetCodepointKernAdvance(&info, previous, cp));
        int w = 0, h = 0, ox = 0, oy = 0;
        // The fraction of the pen goes into the glyph's rendering and the whole part places its
        // pixels: a pen at 12.3 draws from column 12 + ox with a shift of 0.3. Rounding the pen
        // itself would make letter spacing uneven.
        unsigned char* glyph = stbtt_GetCodepointBitmapSubpixel(
            &info, scale, scale, pen - std::floor(pen), 0, cp, &w, &h, &ox, &oy);
        // A glyph without an outline, such as a space, has a width and height of 0 and no bitmap,
        // so nothing is read; the pen still advances below.
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx)
                blend(int(std::floor(pen)) + ox + gx, int(std::lround(y)) + oy + gy, c,
                      float(glyph[gy * w + gx]) / 255.0f);
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        pen += scale * float(advance);
        previous = cp;
    }
}

bool Raster::savePng(const std::string& path) const {
    return writePng(path, width_, height_, rgba_);
}

}  // namespace iron::app
