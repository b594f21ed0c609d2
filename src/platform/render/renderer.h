// Renderer: draws a scene and its interface into the current OpenGL context, and saves
// screenshots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/scene_pass.h"
#include "platform/render/ui_pass.h"

namespace iron {

class Scene;

class Renderer {
public:
    /// Needs a current OpenGL 3.3 core context. Null with a reason when the shaders or the
    /// interface font cannot be set up.
    static std::unique_ptr<Renderer> create(const std::string& assetsDir, std::string& error);

    /// The scene, then its interface, then the help overlay when it is on.
    void draw(Scene* scene, Vec2 drawableSize);
    /// Darkens the strips outside the interface's safe area, as a phone's notch and home bar
    /// would cover them (trying a phone's layout on the desktop).
    void shadeOutsideSafeArea(Vec2 drawableSize);
    /// Writes what was last drawn (the back buffer) as a PNG; false with a reason.
    bool saveScreenshot(const std::string& path, Vec2 drawableSize, std::string& error);

    /// What the last frame drew, from the start of the last `draw` until now.
    render::DrawStats lastFrameStats() const;

    void setHelp(std::vector<std::string> lines) { help_ = std::move(lines); }
    void toggleHelp() { showHelp_ = !showHelp_; }
    bool helpShown() const { return showHelp_; }
    render::ScenePass& scenePass() { return scene_; }
    render::UiPass& uiPass() { return ui_; }

private:
    Renderer() = default;
    render::ScenePass scene_;
    render::UiPass ui_;
    std::vector<std::string> help_;
    bool showHelp_ = false;
    const Scene* lastScene_ = nullptr;
};

/// Reads back `width` x `height` pixels of the current framebuffer (rows from the top, RGBA).
std::vector<unsigned char> readPixels(int width, int height);
/// Writes RGBA rows from the top as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace iron
