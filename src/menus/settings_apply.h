// The player's stored settings put into effect: volumes, interface size, keys, the window.
//
// The app applies them once the store is open (before the first scene), and the settings screen
// after each change, so a setting counts at once and after a restart alike.
#pragma once

#include "platform/ui/display_mode.h"

namespace iron {

/// Everything below, and the key map saved after each change from then on.
void applyStoredSettings();
/// The mixer's master, music and effects volumes from the store.
void applyStoredVolumes();
/// The interface size from the store.
void applyStoredInterfaceScale();
/// The key map from the store: each action's stored key, or its defaults. A stored code
/// another action took first is left out, with a warning.
void loadStoredKeys();
/// Each action's key into the store: its key while rebound, 0 while it has its defaults.
void saveKeys();
/// The stored fullscreen and window size; `fallback` where nothing usable is stored.
DisplayMode storedDisplayMode(DisplayMode fallback);

}  // namespace iron
