// Copies of the robot's shell and smoke templates, and how long they may stay in the scene.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/values.h"

namespace iron {

class Component;
class Scene;

/// Seconds a shell that hits nothing stays before it is removed, unless its template says
/// otherwise; at 500 units a second it is far past the 200-unit aim range by then.
inline constexpr float kBulletLifetime = 5.0f;
/// Seconds a smoke copy stays: longer than its puff lasts.
inline constexpr float kEffectLifetime = 5.0f;

/// Copies `bullet` (which must carry a Body) at the pose, changes its velocity at once by
/// `velocityChange`, and makes it short-lived: gone after its first contact or after its
/// template's lifetime (its ApplyDamage does both; kBulletLifetime when the template sets no
/// lifetime), or after kBulletLifetime when it has no ApplyDamage. Throws MissingReference
/// naming `owner` when the template or its body is missing.
void launchBullet(const Component& owner, const TemplateRef& bullet, Vec3 position, Quat rotation,
                  Vec3 velocityChange);
/// Copies an effect template at the pose and removes it after kEffectLifetime.
void spawnEffect(Scene& scene, const TemplateRef& effect, Vec3 position, Quat rotation);

}  // namespace iron
