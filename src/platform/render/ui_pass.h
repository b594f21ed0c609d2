// UiPass: draws the interface over the scene: images with colours, pictures and fills, text,
// buttons in their looks, sliders, toggles and the on-screen joystick.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_stats.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_program.h"

namespace iron {
class MinimapView;
struct ScreenRect;
class Scene;
class SceneObject;
struct Picture;
}  // namespace iron

namespace iron::render {

class UiPass {
public:
    bool init(const std::string& fontPath, std::string& error);
    ~UiPass();
    /// Draws the scene's shown interface for a screen of `screen` pixels.
    void draw(Scene& scene, Vec2 screen);
    /// A dark panel with lines of text in the middle of the screen (the F1 help).
    void drawOverlay(const std::vector<std::string>& lines, Vec2 screen);

    /// Sets up drawing over everything for `rect` and `text` calls made outside `draw`.
    void begin(Vec2 screen);
    void end();
    /// A filled rectangle in screen pixels (origin bottom-left).
    void rect(float x, float y, float w, float h, Color c);
    /// Text with its first baseline at (x, y), `pixelSize` tall.
    void text(const std::string& s, float x, float y, int pixelSize, Color c);
    float textWidth(const std::string& s, int pixelSize) { return font_.measure(s, pixelSize); }
    /// The draws since the last `resetStats`.
    const DrawStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

  private:
    struct Quad {
        float x0, y0, x1, y1;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    struct Shape {
        int mode = 0;  // 0 colour, 1 picture, 2 font alpha
        GLuint texture = 0;
        bool radial = false;
        Vec2 center;
        float startDegrees = 0, amount = 1;
        bool clockwise = true;
        bool circle = false;
    };
    void drawQuad(const Quad& q, Color c, const Shape& shape);
    /// Quads of one colour and shape in one draw (the glyphs of a line of text).
    void drawQuads(const Quad* quads, size_t count, Color c, const Shape& shape);
    void drawObject(SceneObject& o, Vec2 screen);
    void drawText(SceneObject& o, Vec2 screen);
    void drawMinimap(const MinimapView& view, const ScreenRect& area);
    GLuint pictureTexture(const Picture& p);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GLsizeiptr vboBytes_ = 0;
    std::vector<float> vertices_;
    Vec2 screen_;
    FontAtlas font_;
    std::map<const Picture*, GLuint> pictures_;
    DrawStats stats_;
};

}  // namespace iron::render
