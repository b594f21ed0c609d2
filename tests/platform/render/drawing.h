// What the drawing tests share: a hidden window with a renderer, and meshes made in one line.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/scene.h"
#include "platform/render/render.h"
#include "platform/visual/visual.h"
#include "platform/window/window.h"

namespace iron::test {

/// A mesh renderer of `shape` on a new object at `at` (local to `parent`, when given).
inline MeshRenderer& addMesh(Scene& s, const std::string& name, MeshShape shape, Vec3 at, Vec3 size,
                             Color c, SceneObject* parent = nullptr) {
    auto& o = s.createObject(name, parent);
    o.setLocalPosition(at);
    auto& m = o.add<MeshRenderer>();
    m.shape = shape;
    m.size = size;
    m.color = c;
    return m;
}

/// A window never shown on screen, with a renderer drawing into it; `error` says why not.
struct HiddenWindow {
    HiddenWindow(int width, int height) {
        WindowConfig config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        config.vsync = false;
        window = GameWindow::open(config, error);
        if (window) renderer = Renderer::create(IRON_SOURCE_DIR "/assets", error);
        if (renderer) size = window->drawableSize();
    }
    explicit operator bool() const { return renderer != nullptr; }
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Renderer> renderer;
    Vec2 size;
    std::string error;
};

}  // namespace iron::test
