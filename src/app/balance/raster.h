// Raster: an RGBA picture drawn in memory with lines, discs, boxes and the interface font, for
// the balance report's maps and charts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace iron::app {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

/// The interface font, read once, drawn as anti-aliased text into rasters.
class RasterFont {
  public:
    RasterFont() = default;
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;
    /// False with a reason when the file is not a font stb_truetype reads.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return !data_.empty(); }
    /// Width in pixels of `text` at a height of `pixels`.
    float measure(std::string_view text, float pixels) const;

  private:
    friend class Raster;
    std::vector<unsigned char> data_;
    std::shared_ptr<void> info_;  // stbtt_fontinfo
};

class Raster {
  public:
    Raster(int width, int height, Rgb background);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Pixels are from the top-left; everything outside the picture is clipped.
    void blend(int x, int y, Rgb colour, float alpha = 1);
    void box(float x0, float y0, float x1, float y1, Rgb colour, float alpha = 1);
    void frame(float x0, float y0, float x1, float y1, Rgb colour, float thickness = 1);
    void disc(float cx, float cy, float radius, Rgb colour, float alpha = 1);
    void ring(float cx, float cy, float radius, Rgb colour, float thickness = 1);
    /// A line `thickness` pixels wide with round ends.
    void line(float x0, float y0, float x1, float y1, Rgb colour, float thickness = 1,
              float alpha = 1);
    /// Text with its baseline at `y`, starting at `x`; nothing when the font is not loaded.
    void text(const RasterFont& font, float x, float y, std::string_view text, float pixels,
              Rgb colour);

    /// Writes the picture as a PNG; false when the file cannot be written.
    bool savePng(const std::string& path) const;

  private:
    int width_, height_;
    std::vector<unsigned char> rgba_;
};

}  // namespace iron::app
