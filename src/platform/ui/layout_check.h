// Layout check: what a player would find wrong with the interface as it is shown now, on a
// screen of a given size: controls and texts cut off by the screen's (safe) edges, and
// controls lying over one another or texts covered by another panel.
//
// Tools and tests call it with a scene whose panels are shown as the player would meet them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace iron {

class Scene;

/// Each problem as "PATH: what is wrong" (empty when the layout holds). Looked at: every
/// shown button, toggle and text. A control or text must lie inside the safe area (a pixel of
/// slack); two controls that a press can reach at their middles must not overlap (one inside
/// the other, as a lock on its button, counts as one control); a text must not be covered by
/// an image of another panel (another child of a canvas) drawn above it, unless a dimmer over
/// the whole screen lies between them: what a dimmed panel covers is meant to be out of view.
std::vector<std::string> layoutProblems(Scene& scene, Vec2 screen);

}  // namespace iron
