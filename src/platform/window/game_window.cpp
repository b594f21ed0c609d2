// The SDL2 window and its OpenGL context: high-DPI, vsync with a fallback, fullscreen toggle.
#include "platform/window/game_window.h"

#include <SDL.h>

namespace iron {

namespace {
#ifdef __EMSCRIPTEN__
constexpr const char* kThreeD = "this browser cannot draw the game (it needs WebGL 2): ";
#else
constexpr const char* kThreeD = "no OpenGL 3.3 core context: ";
#endif
}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowConfig& config, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing nowhere; nobody would see the game, so that
    // counts as no display unless SDL_VIDEODRIVER asked for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool nowhere = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (nowhere && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = std::string("no display (only SDL's \"") + driver + "\" video driver is available)";
        return nullptr;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers, not a mouse
#ifdef __EMSCRIPTEN__
    // The browser: WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = config.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(kThreeD) + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifdef __EMSCRIPTEN__
    // The browser draws at its own refresh; the main loop follows it.
    w->vsync_ = true;
    return w;
#endif
    if (config.vsync) {
        // Adaptive vsync first, then plain vsync; without either the runner paces frames itself.
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return w;
}

GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

Vec2 GameWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

void GameWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void GameWindow::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    if (!fullscreen_)
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void GameWindow::swap() { SDL_GL_SwapWindow(window_); }

bool GameWindow::pollEvents(const std::function<void(const SDL_Event&)>& handle) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested_ = true;
        handle(e);
    }
    return !closeRequested_;
}

}  // namespace iron
