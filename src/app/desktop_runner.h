// The game in a desktop window: events in, a frame per display refresh, drawing, screenshots.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/ui/layout.h"

namespace iron {
class Engine;
class InputSystem;
}  // namespace iron

namespace iron::app {

struct DesktopOptions {
    std::string assets;
    bool fullscreen = false;
    /// The window's size in points (`--window WxH`; a phone's screen, say 844x390).
    int width = 1280, height = 720;
    /// Laid out as if the platform reported these insets in pixels (`--safe-area L,T,R,B`): a
    /// phone's notch and home bar, tried on the desktop. The covered strips are shaded.
    UiInsets safeArea;
    /// After this many frames write `screenshot` and stop (0: run until the window closes).
    int frames = 0;
    std::string screenshot;
    /// Adds input sources of its own (a replay) after the device input.
    std::function<void(InputSystem&)> addInput;
    /// Every frame takes the fixed frame step, whatever the display's rate (a replay keeps the
    /// recorded run's time this way).
    bool fixedStep = false;
    /// At the end, print the mean and the worst frame time (each frame waits for its drawing
    /// to finish, so the browser's and the desktop's figures compare).
    bool frameTimes = false;
    /// Watching, not playing (a replay): the mouse, keys, fingers and pads do not reach the
    /// game, only the window's own keys work (F1, F11, closing it), and the game's screen
    /// keeps the size and the layout (no safe area) headless runs have, so recorded taps
    /// land where they landed there.
    bool watchOnly = false;
    /// Frames follow each other as fast as the machine draws them, not the display's rate
    /// (a replay run for its hash).
    bool unpaced = false;
    /// Called after every frame; false ends the loop.
    std::function<bool()> afterFrame;
    /// When it first holds lines, they are shown over the game as the help is (F1 hides them).
    const std::vector<std::string>* notice = nullptr;
};

inline constexpr int kExitNoDisplay = 3;

/// Runs `engine` (with its first scene loaded) in a window until it is closed or the game
/// quits. Returns kExitNoDisplay, with the reason in `why`, when no window can be opened.
int runDesktop(Engine& engine, const DesktopOptions& options, CommandContext& ctx,
               std::string& why);

/// The key and button bindings, as the F1 help shows them: the key map's keys as they are now.
std::vector<std::string> helpLines();

}  // namespace iron::app
