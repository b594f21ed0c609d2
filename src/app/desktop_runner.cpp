// The desktop frame loop: SDL events, the engine's frame with drawing in its draw step,
// frame pacing when the display gives no vsync, and the optional screenshot.
#include "app/desktop_runner.h"

#include <SDL.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/adnet/ad_presenter.h"
#include "platform/render/ad_panel.h"
#include "platform/render/render.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/layout.h"
#include "platform/visual/camera.h"
#include "platform/window/window.h"

namespace iron::app {

namespace {

const char* const kHelp[] = {
    "ironshift - keys",
    "W A S D        walk the robot / drive the tank",
    "arrow keys     turn the robot's camera (drive the tank in tank form)",
    "Left Shift, B  brake",
    "Space, L Ctrl  fire",
    "T, Tab         transform",
    "Esc            pause / back",
    "mouse, touch   press buttons, hold the joystick; drag elsewhere: camera",
    "gamepad        sticks walk/drive and look; A fire, Y transform, B back",
    "F11 fullscreen    F1 this help",
    nullptr,
};

}  // namespace

const char* const* helpLines() { return kHelp; }

int runDesktop(Engine& engine, const DesktopOptions& options, CommandContext& ctx, std::string& why) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    // A screenshot run takes the same frames at any display rate.
    config.vsync = options.frames == 0;
    auto window = GameWindow::open(config, why);
    if (!window) return kExitNoDisplay;
    std::string error;
    auto renderer = Renderer::create(options.assets, error);
    if (!renderer) return failure(ctx, "cannot draw: " + error);
    std::vector<std::string> help;
    for (const char* const* l = kHelp; *l; ++l) help.emplace_back(*l);
    renderer->setHelp(help);

    InputSystem input(engine);
    auto& desktop = input.add(std::make_unique<DesktopInput>());
    if (options.addInput) options.addInput(input);
    desktop.onToggleFullscreen = [&] { window->toggleFullscreen(); };
    desktop.onToggleHelp = [&] { renderer->toggleHelp(); };
    // Simulated ads show as a panel over the game, closed with its close control or Esc.
    auto adPanel = std::make_shared<AdPanel>();
    setAdPresenter(adPanel);
    Vec2 drawable = window->drawableSize();
    desktop.overlayTap = [&](Vec2 p) { return adPanel->tap(p, drawable); };
    desktop.overlayBack = [&] { return adPanel->back(); };
    desktop.overlayBlocks = [&] { return adPanel->isShowing(); };
    // The keys and sticks drive the tank through its on-screen dashboard, as a thumb would.
    // Only changes are passed on, so the on-screen drive controls work too while no key is down.
    DriveInput lastDrive;
    desktop.onDrive = [&lastDrive](const DriveInput& d) {
        if (d == lastDrive) return;
        lastDrive = d;
        if (MobileDashboard* dash = MobileDashboard::instance()) {
            dash->setThrottle(d.throttle);
            dash->setSteering(d.steering);
            dash->setBrake(d.brake ? 1.0f : 0.0f);
        }
    };

    SdlAudioOutput sound;
    if (!sound.start(Mixer::shared(), &error)) log::warning(error + "; playing without sound");

    setUiSafeArea(options.safeArea);
    int drawHook = engine.addPhaseHook(FramePhase::Draw, [&] {
        renderer->draw(engine.scene(), drawable);
        adPanel->draw(renderer->uiPass(), drawable);
        if (options.safeArea != UiInsets()) renderer->shadeOutsideSafeArea(drawable);
    });

    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    int status = kExitOk;
    while (true) {
        bool open = window->pollEvents([&](const SDL_Event& e) { desktop.handle(e); });
        if (!open) break;
        drawable = window->drawableSize();
        desktop.setSurface(window->size(), drawable);
        setUiScreenSize(drawable);
        if (drawable.y > 0) Camera::setViewportAspect(drawable.x / drawable.y);

        Uint64 now = SDL_GetPerformanceCounter();
        float step = float(double(now - last) / frequency);
        last = now;
        engine.frame(options.frames > 0 || options.fixedStep ? engine.config().fixedFrameStep : step);
        ++frame;
        if (options.frames > 0 && frame >= options.frames) {
            if (!options.screenshot.empty() && !renderer->saveScreenshot(options.screenshot, drawable, error))
                status = failure(ctx, error);
            else if (!options.screenshot.empty())
                ctx.out << "screenshot: " << options.screenshot << '\n';
            ctx.out << render::describe(renderer->lastFrameStats()) << '\n';
            break;
        }
        window->swap();
        if (engine.quitRequested()) break;
        if (!window->hasVsync() && options.frames == 0) {
            // Without vsync, keep to about 60 frames a second; physics keeps its fixed step anyway.
            double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
        }
    }
    engine.removePhaseHook(drawHook);
    setAdPresenter(nullptr);
    sound.stop();
    return status;
}

}  // namespace iron::app
