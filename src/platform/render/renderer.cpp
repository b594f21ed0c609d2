// The renderer facade: the passes in order, and screenshots through stb_image_write.
#include "platform/render/renderer.h"

#include <stb/stb_image_write.h>

#include "platform/engine/scene.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl.h"
#include "platform/ui/layout.h"

namespace iron {

// Turns a scene pointer into a finished frame by running the scene pass first and the interface
// pass over it, and reads the back buffer back for PNG files. Creation hands out a renderer only
// after both passes have initialised; if either fails, the result is null and the half-built
// renderer is destroyed. Screenshots read what was drawn last, so take them before the buffers are
// swapped.
std::unique_ptr<Renderer> Renderer::create(const std::string& assetsDir, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->scene_.init(assetsDir, error)) return nullptr;
    if (!r->ui_.init(render::findInterfaceFont(assetsDir), error)) return nullptr;
    return r;
}

void Renderer::draw(Scene* scene, Vec2 size) {
    scene_.resetStats();
    ui_.resetStats();
    glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    // Terrain meshes and batches are kept for one scene, so a different pointer, null included,
    // drops them before anything is drawn.
    if (scene != lastScene_) {
        scene_.forgetScene();
        lastScene_ = scene;
    }
    if (scene) {
        scene_.draw(*scene, size);
        ui_.draw(*scene, size);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (showHelp_ && !help_.empty()) ui_.drawOverlay(help_, size);
}

void Renderer::shadeOutsideSafeArea(Vec2 size) {
    const ScreenRect safe = safeRectOf(size);
    const Color shade(0, 0, 0, 0.7f);
    ui_.begin(size);
    ui_.rect(0, 0, safe.x, size.y, shade);
    // The side strips take the full height while the top and bottom ones take just the safe width,
    // so the translucent shade never darkens a corner twice.
    ui_.rect(safe.x + safe.width, 0, size.x - safe.x - safe.width, size.y, shade);
    ui_.rect(safe.x, 0, safe.width, safe.y, shade);
    ui_.rect(safe.x, safe.y + safe.height, safe.width, size.y - safe.y - safe.height, shade);
    ui_.end();
}

render::DrawStats Renderer::lastFrameStats() const {
    render::DrawStats s = scene_.stats();
    // The scene pass's counters are the base; the interface count comes from the interface pass.
    s.interface = ui_.stats().interface;
    return s;
}

std::vector<unsigned char> readPixels(int width, int height) {
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> rows(bottomUp.size());
    size_t stride = size_t(width) * 4;
    // OpenGL returns the bottom row first: with height 3, output row 0 copies source row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[size_t(height - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
    return rows;
}

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool Renderer::saveScreenshot(const std::string& path, Vec2 size, std::string& error) {
    int w = int(size.x), h = int(size.y);
    auto pixels = readPixels(w, h);
    // Screenshots are opaque whatever the interface's alpha left in the buffer.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!writePng(path, w, h, pixels)) {
        error = path + ": cannot write the screenshot";
        return false;
    }
    return true;
}

}  // namespace iron
