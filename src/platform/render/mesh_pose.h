// Where meshes are drawn: an object's world matrix, and a moving body's pose between steps.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/math.h"

namespace iron {
class SceneObject;
}

namespace iron::render {

inline glm::vec3 toGlm(Vec3 v) {
    return {v.x, v.y, v.z};
}

/// The world matrix of a unit mesh at `o`, scaled by `scaleBy` to its size.
glm::mat4 modelMatrix(const SceneObject& o, Vec3 scaleBy);
/// `model`, the world matrix of something `o` carries, moved to where the moving body that
/// carries `o` (on it or a parent) is drawn between its last two physics steps, so it glides
/// at any display rate (the chase camera follows that same pose). Unchanged without one.
glm::mat4 smoothed(const SceneObject& o, const glm::mat4& model);

}  // namespace iron::render
