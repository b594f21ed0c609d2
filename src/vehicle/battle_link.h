// The robot's calls into the battle manager, kept in one place.
#pragma once

namespace iron {

class Component;
class SceneObject;

/// A coin touched by the robot: switched off, counted in GameManager::instance->CoinsCollected,
/// then the "+100" pop-up. Throws MissingReference (the coin stays) when no battle manager runs.
void takeCoin(const Component& robot, SceneObject& coin);

}  // namespace iron
