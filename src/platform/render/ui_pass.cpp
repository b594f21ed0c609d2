// Drawing the interface widgets in their drawing order.
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/scene.h"
#include "platform/input/joystick.h"
#include "platform/minimap/minimap.h"
#include "platform/ui/ui.h"

namespace iron::render {

namespace {

// Turns widgets into coloured, textured quads in screen pixels, with y growing up from the
// bottom-left corner. Drawing runs between begin, which sets the GL state, program and screen
// size, and end. In draw, drawObject visits the widgets in the interface's drawing order and later
// ones cover earlier ones, since the depth test is off. Rectangles, pictures, glyphs and discs all
// end in drawQuads, which fills one shared vertex buffer and issues one draw call. A Shape tells
// the fragment shader how to colour and cut the quad.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vPixel;
void main() {
    vUv = aUv;
    vPixel = aPos;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Angles run counter-clockwise from the right, in degrees. With uStart 90, clockwise and uAmount
// 0.25, a pixel to the right (a = 0) has swept 90 and stays, while one to the left (a = 180) gives
// -90, wraps to 270 and is discarded. Adding 720 before the mod keeps the sum positive. The circle
// test scales the quad to a unit disc and fades its rim over about two pixels: at radius 50, a
// pixel one inside the edge has len 0.98 and gets half its alpha.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vPixel;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uMode;
uniform int uRadial;
uniform vec2 uCenter;
uniform float uStart;
uniform float uAmount;
uniform int uClockwise;
uniform int uCircle;
uniform vec4 uRect;
out vec4 outColor;
void main() {
    vec4 c = uColor;
    if (uMode == 1) c *= texture(uTexture, vUv);
    if (uMode == 2) c.a *= texture(uTexture, vUv).r;
    if (uRadial == 1) {
        vec2 d = vPixel - uCenter;
        float a = degrees(atan(d.y, d.x));
        float swept = uClockwise == 1 ? uStart - a : a - uStart;
        swept = mod(swept + 720.0, 360.0);
        if (swept > uAmount * 360.0) discard;
    }
    if (uCircle == 1) {
        vec2 r = uRect.zw * 0.5;
        vec2 p = (vPixel - (uRect.xy + r)) / r;
        float len = length(p);
        if (len > 1.0) discard;
        c.a *= clamp((1.0 - len) * r.x * 0.5, 0.0, 1.0);
    }
    outColor = c;
}
)";

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The angle where a radial fill begins, in the shader's convention: 0 is right, 90 up, because
// screen y grows upward. A value outside the enumerators falls through to the bottom's 270.
float startAngleOf(FillOrigin o) {
    switch (o) {
        case FillOrigin::Bottom: return 270;
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 90;
        case FillOrigin::Left: return 180;
    }
    return 270;
}

}  // namespace

// Needs a current GL context. The program and the font come first, so a failure in either returns
// false with the buffer, vertex array and white texture still 0, which the destructor skips.
bool UiPass::init(const std::string& fontPath, std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    if (!font_.load(fontPath, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for one quad: two triangles of 6 vertices, each holding x, y, u, v, so 24 floats.
    // drawQuads enlarges it when a batch needs more.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 24, nullptr, GL_DYNAMIC_DRAW);
    vboBytes_ = sizeof(float) * 24;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, reinterpret_cast<const void*>(sizeof(float) * 2));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

// The GL context must still be current here, as the deletes go straight to GL.
UiPass::~UiPass() {
    for (auto& [p, t] : pictures_) glDeleteTextures(1, &t);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Uploads a picture on its first use and returns the same texture afterwards. The key is the
// picture's address, so pixels are read only once, and the textures are kept until the pass is
// destroyed.
GLuint UiPass::pictureTexture(const Picture& p) {
    auto it = pictures_.find(&p);
    if (it != pictures_.end()) return it->second;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pictures_[&p] = t;
    return t;
}

void UiPass::drawQuad(const Quad& q, Color c, const Shape& s) {
    drawQuads(&q, 1, c, s);
}

// Needs begin first, for the program and the vertex array. One colour and one Shape serve the
// whole batch, and uRect comes from the first quad alone, so a circle must be drawn as a single
// quad.
void UiPass::drawQuads(const Quad* quads, size_t count, Color c, const Shape& s) {
    if (count == 0) return;
    // Pictures keep their rows from the top, so v runs downward.
    vertices_.clear();
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        // The lower edge y0 takes v1 and the upper edge y1 takes v0, which puts a picture's first
        // row at the top.
        vertices_.insert(vertices_.end(),
                         {q.x0, q.y0, q.u0, q.v1, q.x1, q.y0, q.u1, q.v1, q.x1, q.y1, q.u1, q.v0,
                          q.x0, q.y0, q.u0, q.v1, q.x1, q.y1, q.u1, q.v0, q.x0, q.y1, q.u0, q.v0});
    }
    const auto bytes = GLsizeiptr(vertices_.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer only grows. glBufferSubData cannot write past the store, so a line of 100 glyphs,
    // 9600 bytes, first gets a larger one; shorter batches then reuse it.
    if (bytes > vboBytes_) {
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        vboBytes_ = bytes;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    const Quad& q = quads[0];
    glUniform4f(program_.uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform1i(program_.uniform("uMode"), s.mode);
    glUniform1i(program_.uniform("uRadial"), s.radial ? 1 : 0);
    glUniform2f(program_.uniform("uCenter"), s.center.x, s.center.y);
    glUniform1f(program_.uniform("uStart"), s.startDegrees);
    glUniform1f(program_.uniform("uAmount"), s.amount);
    glUniform1i(program_.uniform("uClockwise"), s.clockwise ? 1 : 0);
    glUniform1i(program_.uniform("uCircle"), s.circle ? 1 : 0);
    glUniform4f(program_.uniform("uRect"), q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture ? s.texture : white_);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count * 6));
    // Counts draw calls, not quads: a line of text adds one.
    ++stats_.interface;
}

void UiPass::rect(float x, float y, float w, float h, Color c) { drawQuad({x, y, x + w, y + h}, c, Shape{}); }

void UiPass::text(const std::string& s, float x, float y, int pixelSize, Color c) {
    const auto& baked = font_.at(pixelSize);
    Shape shape;
    shape.mode = 2;
    shape.texture = baked.texture;
    // The font lays out with y growing downward from the baseline; the screen's y grows up.
    // A line of text is one draw.
    std::vector<Quad> quads;
    // Laying out from baseline 0 lets y be flipped around the real one. With y = 100, a glyph from
    // -10 to 2 covers 98 to 110 on the screen.
    for (const GlyphQuad& g : font_.layout(s, pixelSize, x, 0))
        quads.push_back({g.x0, y - g.y1, g.x1, y - g.y0, g.s0, g.t0, g.s1, g.t1});
    drawQuads(quads.data(), quads.size(), c, shape);
}

// Splits the text at newlines and places each line by its own measured width, so centred and
// right-aligned lines each find their own x. Without a shown Text, a screen rectangle or a unit
// scale, nothing is drawn.
void UiPass::drawText(SceneObject& o, Vec2 screen) {
    auto* t = o.get<Text>();
    auto area = screenRectOf(o, screen);
    auto ppu = pixelsPerUnitAt(o, screen);
    if (!t || !t->enabled() || !area || !ppu || t->text.empty()) return;
    // Font size is in interface units. The scale turns it into whole pixels, at least 1 so that a
    // tiny screen still asks for a valid size.
    int px = std::max(1, int(std::lround(t->fontSize * ppu->y)));
    const auto& baked = font_.at(px);
    float scale = float(px) / float(baked.pixelSize);  // beyond the largest atlas, glyphs grow
    float lineHeight = (baked.ascent - baked.descent) * 1.15f * scale;
    std::vector<std::string> lines;
    std::stringstream ss(t->text);
    // Blank lines between others are kept and take up height, but a newline at the very end adds
    // no line.
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    float total = lineHeight * float(lines.size());
    int a = int(t->alignment);
    // Alignment counts along rows of three: 5 gives column 2 and row 1, the right edge at middle
    // height.
    int column = a % 3, row = a / 3;  // 0 top/left, 1 middle, 2 bottom/right
    // The top of the text block. For an area at y 100, 60 high, with 40 of text, the middle row
    // gives 100 + 30 + 20 = 150, leaving 10 free above and below.
    float top = row == 0 ? area->y + area->height
                         : (row == 1 ? area->y + area->height * 0.5f + total * 0.5f : area->y + total);
    for (size_t i = 0; i < lines.size(); ++i) {
        float w = font_.measure(lines[i], baked.pixelSize) * scale;
        float x = column == 0 ? area->x : (column == 1 ? area->x + (area->width - w) * 0.5f : area->x + area->width - w);
        float baseline = top - baked.ascent * scale - lineHeight * float(i);
        text(lines[i], x, baseline, baked.pixelSize, t->color);
    }
}

// Draws a widget's parts from back to front: slider or image, toggle mark, joystick, minimap, then
// text on top. An enabled slider takes the image's place and uses only its colour.
void UiPass::drawObject(SceneObject& o, Vec2 screen) {
    auto area = screenRectOf(o, screen);
    if (!area) return;
    Quad whole{area->x, area->y, area->x + area->width, area->y + area->height};
    auto* slider = o.get<Slider>();
    auto* image = o.get<Image>();
    if (slider && slider->enabled()) {
        // A slider is its track and its fill; an image on it gives the fill its colour.
        this->rect(whole.x0, whole.y0, whole.x1 - whole.x0, whole.y1 - whole.y0, Color(0, 0, 0, 0.45f));
        float f = slider->normalizedValue();
        Quad fill = whole;
        // Moves one edge of the full rectangle and leaves the side where the fill starts fixed. At
        // f = 0.25 a left-to-right track from 100 to 300 is filled up to 150.
        switch (slider->direction) {
            case SliderDirection::LeftToRight: fill.x1 = whole.x0 + (whole.x1 - whole.x0) * f; break;
            case SliderDirection::RightToLeft: fill.x0 = whole.x1 - (whole.x1 - whole.x0) * f; break;
            case SliderDirection::BottomToTop: fill.y1 = whole.y0 + (whole.y1 - whole.y0) * f; break;
            case SliderDirection::TopToBottom: fill.y0 = whole.y1 - (whole.y1 - whole.y0) * f; break;
        }
        Color c = image && image->enabled() ? image->color : Color(0.3f, 0.85f, 0.35f, 1);
        drawQuad(fill, c, Shape{});
    } else if (image && image->enabled()) {
        Color c = image->color;
        if (auto* b = o.get<Button>()) c = mul(c, b->tint());
        Shape shape;
        if (const Picture* p = image->picture.get()) {
            shape.mode = 1;
            shape.texture = pictureTexture(*p);
        }
        Quad q = whole;
        // A radial fill keeps the whole quad and lets the shader cut the sector. The other fills
        // shrink the quad itself.
        if (image->fillMode == FillMode::Radial360) {
            shape.radial = true;
            shape.center = area->center();
            shape.startDegrees = startAngleOf(image->fillOrigin);
            shape.amount = image->fillAmount();
            shape.clockwise = image->clockwise;
        } else if (image->fillMode != FillMode::None) {
            Image::Fraction f = image->filledPart();
            // The texture coordinates shrink with the quad, so the picture is cropped, not
            // squeezed. A fill of the bottom quarter (y0 = 0, y1 = 0.25) takes v from 0.75 to 1,
            // the picture's last rows.
            q = {whole.x0 + f.x0 * area->width, whole.y0 + f.y0 * area->height, whole.x0 + f.x1 * area->width,
                 whole.y0 + f.y1 * area->height, f.x0, 1 - f.y1, f.x1, 1 - f.y0};
        }
        // At amount 0 the shader would still keep pixels lying exactly at the start angle, so an
        // empty radial fill is not drawn.
        if (!(shape.radial && shape.amount <= 0)) drawQuad(q, c, shape);
    }
    // A toggle with no checkmark of its own gets a plain square. The inset is a quarter of the
    // shorter side: 5 for a 40 by 20 widget, leaving 30 by 10.
    if (auto* toggle = o.get<Toggle>(); toggle && toggle->enabled() && !toggle->checkmark && toggle->isOn()) {
        float inset = std::min(area->width, area->height) * 0.25f;
        this->rect(whole.x0 + inset, whole.y0 + inset, area->width - 2 * inset, area->height - 2 * inset,
             Color(0.2f, 0.8f, 0.3f, 1));
    }
    if (auto* stick = o.get<Joystick>(); stick && stick->enabled()) {
        Shape round;
        round.circle = true;
        float d = std::min(area->width, area->height);
        Vec2 c = area->center();
        drawQuad({c.x - d / 2, c.y - d / 2, c.x + d / 2, c.y + d / 2}, Color(1, 1, 1, 0.22f), round);
        auto ppu = pixelsPerUnitAt(o, screen);
        // The stick's radius is in interface units, so the horizontal scale turns the knob's
        // travel into pixels. Without a scale, one unit counts as one pixel.
        float travel = stick->radius * (ppu ? ppu->x : 1);
        Vec2 k = c + stick->knob() * travel;
        float kd = d * 0.45f;
        drawQuad({k.x - kd / 2, k.y - kd / 2, k.x + kd / 2, k.y + kd / 2}, Color(1, 1, 1, 0.6f), round);
    }
    if (auto* view = o.get<MinimapView>(); view && view->enabled()) drawMinimap(*view, *area);
    drawText(o, screen);
}

// The map is the largest disc that fits the middle of the area. Blips and the player's dots are
// placed by fractions of it, from its lower left, and sized by its diameter, so they scale with
// the widget.
void UiPass::drawMinimap(const MinimapView& view, const ScreenRect& area) {
    Shape round;
    round.circle = true;
    float d = std::min(area.width, area.height);
    Vec2 c = area.center();
    Quad disc{c.x - d / 2, c.y - d / 2, c.x + d / 2, c.y + d / 2};
    drawQuad(disc, view.background, round);
    auto dot = [&](Vec2 fraction, float size, Color color) {
        Vec2 p{disc.x0 + fraction.x * d, disc.y0 + fraction.y * d};
        drawQuad({p.x - size / 2, p.y - size / 2, p.x + size / 2, p.y + size / 2}, color, round);
    };
    // Without a player there is no centre to measure from, so only the background disc shows.
    if (!minimap().player()) return;
    for (const MinimapBlip& b : minimap().markersAround(view.range)) dot(view.placeOf(b.offset), d * 0.06f, b.color);
    // The player: a dot, and a smaller one ahead of it along its heading.
    float heading = minimap().turnsWithPlayer ? 0.0f : minimap().playerHeading() * math::kDegToRad;
    dot({0.5f, 0.5f}, d * 0.08f, view.playerColor);
    // Heading 0 points up and 90 degrees points right, hence sine for x and cosine for y. On a
    // disc 200 wide this dot is 8 wide and sits 14 pixels ahead of the middle.
    dot({0.5f + std::sin(heading) * 0.07f, 0.5f + std::cos(heading) * 0.07f}, d * 0.04f, view.playerColor);
}

void UiPass::draw(Scene& scene, Vec2 screen) {
    begin(screen);
    UiSystem& ui = scene.service<UiSystem>();
    for (SceneObject* o : ui.drawOrder()) drawObject(*o, screen);
    // The keys' focus: a frame around the focused widget, drawn above everything.
    if (Component* focus = ui.focused(screen))
        if (auto area = screenRectOf(focus->object(), screen)) {
            // The frame is 6% of the shorter side but at least 3 pixels: 6 for a 200 by 100
            // widget, 3 for a 100 by 40 one. Its strips lie outside the widget, and the lower and
            // upper ones also fill the corners.
            const float t = std::max(3.0f, std::min(area->width, area->height) * 0.06f);
            const Color ring(1, 0.85f, 0.25f, 1);
            rect(area->x - t, area->y - t, area->width + 2 * t, t, ring);
            rect(area->x - t, area->y + area->height, area->width + 2 * t, t, ring);
            rect(area->x - t, area->y, t, area->height, ring);
            rect(area->x + area->width, area->y, t, area->height, ring);
        }
    end();
}

// Must precede any rect or text call. Depth testing and culling stay off and blending stays on
// after end, so a pass that follows has to set the state it needs.
void UiPass::begin(Vec2 screen) {
    screen_ = screen;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), screen.x, screen.y);
    glUniform1i(program_.uniform("uTexture"), 0);
    glBindVertexArray(vao_);
}

void UiPass::end() { glBindVertexArray(0); }

void UiPass::drawOverlay(const std::vector<std::string>& lines, Vec2 screen) {
    begin(screen);
    // Text grows with the screen: 30 pixels at a height of 1080, and no less than 12 on small
    // ones. The same size is the margin around the lines, so ten lines at 1080 need 420 + 60 = 480
    // pixels.
    int px = std::max(12, int(screen.y / 36));
    float lineHeight = float(px) * 1.4f;
    float width = 0;
    for (const auto& l : lines) width = std::max(width, font_.measure(l, px));
    float h = lineHeight * float(lines.size()) + px * 2;
    float w = width + px * 2;
    float x = (screen.x - w) / 2, y = (screen.y - h) / 2;
    // The help is a layer of its own: what is under it (a pause panel, the mission) is dimmed
    // out of the way rather than read through the box.
    rect(0, 0, screen.x, screen.y, Color(0, 0, 0, 0.6f));
    rect(x, y, w, h, Color(0.02f, 0.03f, 0.05f, 0.96f));
    for (size_t i = 0; i < lines.size(); ++i)
        text(lines[i], x + px, y + h - px - lineHeight * float(i) - px * 0.8f, px, Color::white());
    glBindVertexArray(0);
}

}  // namespace iron::render
