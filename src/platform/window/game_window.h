// GameWindow: the resizable desktop window with its OpenGL 3.3 core context.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"

union SDL_Event;
struct SDL_Window;

namespace iron {

struct WindowConfig {
    std::string title = "ironshift";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Never shown on screen (screenshot tests); still drawn into.
    bool hidden = false;
};

class GameWindow {
public:
    /// Opens the window and its context; null with a reason when there is no display or no
    /// OpenGL 3.3.
    static std::unique_ptr<GameWindow> open(const WindowConfig& config, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Size in window points (what mouse coordinates use).
    Vec2 size() const;
    /// Size in pixels of what is drawn (larger than `size` on high-DPI screens).
    Vec2 drawableSize() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    /// The window's size in points while not fullscreen (kept for when fullscreen ends).
    void setSize(int width, int height);
    bool isFullscreen() const { return fullscreen_; }
    /// Whether the swap waits for the display (false when the driver refused every mode).
    bool hasVsync() const { return vsync_; }
    void swap();

    /// Hands every waiting event to `handle`; false once the window was asked to close.
    bool pollEvents(const std::function<void(const SDL_Event&)>& handle);

private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool closeRequested_ = false;
};

}  // namespace iron
