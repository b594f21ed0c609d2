// Launching the robot's shells and smoke, with their removal.
#include "vehicle/bullet_launch.h"

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/physics/body.h"
#include "vehicle/vehicle_hooks.h"

namespace iron {

void launchBullet(const Component& owner, const TemplateRef& bullet, Vec3 position, Quat rotation,
                  Vec3 velocityChange) {
    const SceneObject* original = bullet.get();
    if (!original) throw MissingReference(owner, "Bullet");
    if (!original->get<Body>()) throw MissingReference(owner, "Bullet body");
    Scene& scene = *owner.scene();
    SceneObject& shell = scene.copy(*original, position, rotation);
    shell.get<Body>()->addVelocityChange(velocityChange);
    // The shell's damage side (combat code) removes it at its first contact or at its
    // template's lifetime; a shell without one goes after kBulletLifetime.
    if (!vehicle_hooks::shellLaunched(shell, kBulletLifetime))
        scene.removeAfter(shell, kBulletLifetime);
}

void spawnEffect(Scene& scene, const TemplateRef& effect, Vec3 position, Quat rotation) {
    const SceneObject* original = effect.get();
    if (!original) return;
    scene.removeAfter(scene.copy(*original, position, rotation), kEffectLifetime);
}

}  // namespace iron
