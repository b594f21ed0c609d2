// What the bot sees on the screen: which buttons are up, where to tap them, what panels show.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace iron {

class Button;
class Scene;
class SceneObject;

namespace screen {

/// The object is switched on with all its parents (null: no).
bool shown(const SceneObject* object);
/// The first shown, interactable button whose object is called `name`, in scene order; else
/// the first one that passes `name` to its handler (a button "next" by what it does).
Button* button(const Scene& scene, std::string_view name);
/// Where a finger taps `button` so that the tap lands on it: the centre of its rectangle,
/// when nothing drawn above it takes the tap there. Nothing when it cannot be tapped.
std::optional<Vec2> tapPoint(Scene& scene, Button& button);

}  // namespace screen
}  // namespace iron
