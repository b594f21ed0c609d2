// Screen layout: the screen size and safe area the interface is laid out for, and each widget's
// rectangle.
//
// Screen points and rectangles are in pixels with the origin at the bottom-left and y up,
// the same way round as viewport positions.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace iron {

class Canvas;
class SceneObject;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const;
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// `p` as fractions of the rectangle (0,0 bottom-left, 1,1 top-right).
    Vec2 fractionOf(Vec2 p) const;
};

/// The screen size in pixels the interface is laid out for; the window keeps it current.
Vec2 uiScreenSize();
/// Refuses (with an error line) sizes that are not positive.
void setUiScreenSize(Vec2 pixels);
inline constexpr Vec2 kDefaultUiScreenSize{1280, 720};

/// The player's interface size, a share of the size the canvases give (1 as laid out). Every
/// canvas is drawn this much smaller, round the same anchors. Refused (with an error line)
/// outside kMinUiScale to 1: a larger interface would not fit the screens it was laid out for.
float uiScale();
void setUiScale(float scale);
inline constexpr float kMinUiScale = 0.5f;

/// Strips along the screen's edges, in pixels, that the platform reports covered: a phone's
/// notch, rounded corners and home bar.
struct UiInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const UiInsets&) const = default;
};

/// The hook through which the platform's window layer reports the safe area (the browser: the
/// page's CSS safe-area insets times the device pixel ratio, again whenever they change; the
/// desktop: none). The interface is laid out inside it: the direct children of every canvas
/// are placed in the safe rectangle, and one that stretches over the whole canvas with no
/// margins (a panel's backdrop, a dimmer, a fade) is still drawn, and takes presses, edge to
/// edge, while its own children are laid out inside the safe rectangle.
void setUiSafeArea(UiInsets pixels);
UiInsets uiSafeArea();
/// The part of a screen of `screen` pixels inside the safe area (insets that would meet are
/// cut to leave at least nothing).
ScreenRect safeRectOf(Vec2 screen);

/// The canvas `object` is laid out in: the nearest one on it or above it; null when none.
Canvas* canvasOf(const SceneObject& object);
/// The object's rectangle in screen pixels, or nothing when it is not under a canvas. An
/// object without a UiRect takes its parent's rectangle; a canvas fills the screen; a
/// backdrop fills it too (see `setUiSafeArea`).
std::optional<ScreenRect> screenRectOf(const SceneObject& object, Vec2 screen = uiScreenSize());
/// Screen pixels per canvas unit at `object` (x and y; the canvas scale times the local
/// scales on the way down), or nothing when it is not under a canvas.
std::optional<Vec2> pixelsPerUnitAt(const SceneObject& object, Vec2 screen = uiScreenSize());

}  // namespace iron
