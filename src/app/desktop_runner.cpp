// The desktop frame loop: SDL events, the engine's frame with drawing in its draw step,
// frame pacing when the display gives no vsync, and the optional screenshot.
#include "app/desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/adnet/ad_presenter.h"
#include "platform/audio/mixer.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/key_map.h"
#include "platform/render/ad_panel.h"
#include "platform/render/gl.h"
#include "platform/render/render.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/display_mode.h"
#include "platform/ui/layout.h"
#include "platform/visual/camera.h"
#include "platform/window/window.h"
#include "progress/player_settings.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web.h"
#endif

namespace iron::app {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

}  // namespace

std::vector<std::string> helpLines() {
    // The player's keys as the key map has them now (the settings may have rebound them).
    const KeyMap& map = KeyMap::shared();
    auto keys = [&](KeyAction a) { return map.keysText(a); };
    auto line = [](std::string shown, const char* what) {
        if (shown.size() < 15) shown.resize(15, ' ');
        return shown + what;
    };
    return {
        "ironshift - keys",
        line(keys(KeyAction::WalkForward) + " " + keys(KeyAction::WalkLeft) + " " +
                 keys(KeyAction::WalkBack) + " " + keys(KeyAction::WalkRight),
             "walk the robot / drive the tank"),
        line(keys(KeyAction::LookLeft) + " " + keys(KeyAction::LookRight) + " " +
                 keys(KeyAction::LookUp) + " " + keys(KeyAction::LookDown),
             "turn the robot's camera (drive the tank in tank form)"),
        line(keys(KeyAction::Brake), "brake"),
        line(keys(KeyAction::Fire), "fire"),
        line(keys(KeyAction::Transform), "transform"),
        line(keys(KeyAction::Pause), "pause / resume / back"),
        "arrows, Enter  move the focus, press (menus, panels)",
        "mouse, touch   press buttons, hold the joystick; drag elsewhere: camera",
        "gamepad        sticks walk/drive and look; A fire, Y transform, Start pause, B back",
        keys(KeyAction::Fullscreen) + " fullscreen    " + keys(KeyAction::Help) + " this help",
        "(the keys can be changed in the settings)",
    };
}

namespace {

/// Everything a windowed run keeps from frame to frame. On the heap: in the browser the page
/// calls each frame after runDesktop's stack is gone, so the run stays for the page's life.
struct WindowRun {
    WindowRun(Engine& e, const DesktopOptions& o, CommandContext& c)
        : engine(e), options(o), ctx(c) {}

    /// Opens the window and everything drawn in it; a status other than kExitOk when it cannot.
    int open(std::string& why);
    /// One frame: events, the engine's frame with drawing, the swap. False once the run ends.
    bool frameOnce();
    void close();

    Engine& engine;
    const DesktopOptions options;
    CommandContext ctx;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<InputSystem> input;
    DesktopInput* desktop = nullptr;
    /// A replay's device input: it only hears the window's own keys, none reach the game.
    std::unique_ptr<DesktopInput> watchedDevices;
    /// The safe area the run lays out in (none for a replay, which keeps the headless layout).
    UiInsets safeArea;
    bool noticeShown = false;
    std::shared_ptr<AdPanel> adPanel;
    Vec2 drawable;
    DriveInput lastDrive;
    SdlAudioOutput sound;
    int drawHook = -1;
    double frequency = 1;
    Uint64 last = 0;
    int frame = 0;
    int status = kExitOk;
    std::string error;
    /// With `frameTimes`: the sum and the worst of the frames' times, in seconds.
    double frameSum = 0, frameWorst = 0;
};

int WindowRun::open(std::string& why) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    // A screenshot run takes the same frames at any display rate.
    config.vsync = options.frames == 0 && !options.unpaced;
    window = GameWindow::open(config, why);
    if (!window) return kExitNoDisplay;
    renderer = Renderer::create(options.assets, error);
    if (!renderer) return failure(ctx, "cannot draw: " + error);
    renderer->setHelp(helpLines());

    if (options.watchOnly) setUiScreenSize(kDefaultUiScreenSize);
    input = std::make_unique<InputSystem>(engine);
    // A replay's input is all recorded: the device input then only hears the window's keys.
    if (options.watchOnly) {
        watchedDevices = std::make_unique<DesktopInput>();
        desktop = watchedDevices.get();
    } else {
        desktop = &input->add(std::make_unique<DesktopInput>());
    }
    if (options.addInput) options.addInput(*input);
    desktop->onToggleFullscreen = [this] {
        window->toggleFullscreen();
        // The window's own key counts as the player's choice, as the settings' switch does.
        if (!options.watchOnly) settings::write(keys::Fullscreen, window->isFullscreen() ? 1 : 0);
    };
    // The settings screen changes the window; the browser's page keeps its own size.
    if (!kBrowser && !options.watchOnly)
        setDisplayModeHook([this](const DisplayMode& m) {
            // Out of fullscreen first: leaving it brings back the size the window had before.
            window->setFullscreen(m.fullscreen);
            if (!m.fullscreen) window->setSize(m.width, m.height);
        });
    desktop->onToggleHelp = [this] {
        if (!noticeShown || !options.notice) renderer->setHelp(helpLines());
        renderer->toggleHelp();
    };
    // Away from the game (another window, the page hidden) the sound holds too.
    desktop->onFocusChange = [this](bool focused) { sound.setPaused(!focused); };
    // Simulated ads show as a panel over the game, closed with its close control or Esc.
    adPanel = std::make_shared<AdPanel>();
    setAdPresenter(adPanel);
    drawable = window->drawableSize();
    desktop->overlayTap = [this](Vec2 p) { return adPanel->tap(p, drawable); };
    desktop->overlayBack = [this] { return adPanel->back(); };
    desktop->overlayBlocks = [this] { return adPanel->isShowing(); };
    // The keys and sticks drive the tank through its on-screen dashboard, as a thumb would.
    // Only changes are passed on, so the on-screen drive controls work too while no key is down.
    desktop->onDrive = [this](const DriveInput& d) {
        if (d == lastDrive) return;
        lastDrive = d;
        if (MobileDashboard* dash = MobileDashboard::instance()) {
            dash->setThrottle(d.throttle);
            dash->setSteering(d.steering);
            dash->setBrake(d.brake ? 1.0f : 0.0f);
        }
    };

    if (!sound.start(Mixer::shared(), &error)) log::warning(error + "; playing without sound");

    // A replay keeps the headless layout: no safe area moves the recorded taps' buttons.
    safeArea = options.watchOnly ? UiInsets() : options.safeArea;
    setUiSafeArea(safeArea);
    drawHook = engine.addPhaseHook(FramePhase::Draw, [this] {
        renderer->draw(engine.scene(), drawable);
        adPanel->draw(renderer->uiPass(), drawable);
        if (safeArea != UiInsets()) renderer->shadeOutsideSafeArea(drawable);
    });
    frequency = double(SDL_GetPerformanceFrequency());
    last = SDL_GetPerformanceCounter();
    return kExitOk;
}

bool WindowRun::frameOnce() {
    bool open = window->pollEvents([this](const SDL_Event& e) { desktop->handle(e); });
    if (!open) return false;
#ifdef __EMSCRIPTEN__
    // The page hidden is the window's focus lost (the browser's back comes as an Esc key).
    for (web::PageEvent e; (e = web::nextPageEvent()) != web::PageEvent::None;) {
        if (e == web::PageEvent::Hidden)
            desktop->focusLost();
        else
            desktop->focusGained();
    }
#endif
    drawable = window->drawableSize();
#ifdef __EMSCRIPTEN__
    // A phone's notch and home bar, as the page measures them (a --safe-area given wins).
    if (options.safeArea == UiInsets() && !options.watchOnly) setUiSafeArea(web::safeArea());
#endif
    desktop->setSurface(window->size(), drawable);
    if (!options.watchOnly) setUiScreenSize(drawable);
    if (drawable.y > 0) Camera::setViewportAspect(drawable.x / drawable.y);

    Uint64 now = SDL_GetPerformanceCounter();
    float step = float(double(now - last) / frequency);
    last = now;
    engine.frame(options.frames > 0 || options.fixedStep ? engine.config().fixedFrameStep : step);
    ++frame;
    if (options.afterFrame && !options.afterFrame()) return false;
    if (options.notice && !options.notice->empty() && !noticeShown) {
        noticeShown = true;
        renderer->setHelp(*options.notice);
        renderer->toggleHelp();
    }
    if (options.frames > 0 && frame >= options.frames) {
        if (!options.screenshot.empty() &&
            !renderer->saveScreenshot(options.screenshot, drawable, error))
            status = failure(ctx, error);
        else if (!options.screenshot.empty())
            ctx.out << "screenshot: " << options.screenshot << '\n';
        ctx.out << render::describe(renderer->lastFrameStats()) << '\n';
        return false;
    }
    if (options.frameTimes) {
        glFinish();
        double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        frameSum += spent;
        frameWorst = std::max(frameWorst, spent);
    }
    window->swap();
#ifdef __EMSCRIPTEN__
    web::frameDrawn();
#endif
    if (engine.quitRequested()) return false;
    if (!window->hasVsync() && options.frames == 0 && !options.unpaced && !kBrowser) {
        // Without vsync, keep to about 60 frames a second; physics keeps its fixed step anyway.
        double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
    }
    return true;
}

void WindowRun::close() {
    if (options.frameTimes && frame > 0) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "frame times: mean %.2f ms, worst %.2f ms over %d frames\n",
                      1000 * frameSum / frame, 1000 * frameWorst, frame);
        ctx.out << line << std::flush;
    }
    if (drawHook >= 0) engine.removePhaseHook(drawHook);
    setDisplayModeHook(nullptr);
    setAdPresenter(nullptr);
    sound.stop();
}

}  // namespace

int runDesktop(Engine& engine, const DesktopOptions& options, CommandContext& ctx,
               std::string& why) {
    auto run = std::make_unique<WindowRun>(engine, options, ctx);
    if (int status = run->open(why); status != kExitOk) {
        run->close();
        return status;
    }
#ifdef __EMSCRIPTEN__
    // The browser calls the frame at each display refresh; pages open in a new tab. The run
    // (and the engine, which the caller keeps on the heap) stay for the page's life.
    engine.setPlatform(std::make_unique<web::WebPlatform>());
    WindowRun* kept = run.release();
    web::runMainLoop([kept] {
        if (kept->frameOnce()) return true;
        // The run is over (its frames are done, or the player quit): the page hears its end.
        kept->close();
        if (kept->engine.quitRequested())
            web::showNotice("The game has ended. Reload the page to play again.");
        web::flushStore();
        web::reportExit(kept->status);
        return false;
    });
#else
    while (run->frameOnce()) {
    }
    run->close();
    return run->status;
#endif
}

}  // namespace iron::app
