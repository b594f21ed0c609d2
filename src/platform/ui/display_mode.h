// The window's display mode (fullscreen, window size) as the interface may change it.
//
// The desktop window registers the hook that applies a mode; in the browser and headless there
// is none, and the settings screen hides what it cannot change.
#pragma once

#include <functional>

namespace iron {

struct DisplayMode {
    bool fullscreen = false;
    /// The window's size in points while not fullscreen.
    int width = 1280, height = 720;
    bool operator==(const DisplayMode&) const = default;
};

/// Set by the window layer while a desktop window is open; an empty hook when it closes.
void setDisplayModeHook(std::function<void(const DisplayMode&)> apply);
/// A window that can change its mode is open.
bool canChangeDisplayMode();
/// Applies `mode` now, when a window can.
void changeDisplayMode(const DisplayMode& mode);

}  // namespace iron
