// Launching the robot's shells and smoke, with their removal.
#include "vehicle/bullet_launch.h"

#include "platform/engine/component.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/physics/body.h"

namespace iron {

namespace {

// The shell's damage component belongs to the combat module, which itself reads this module
// (the player's form), so it is reached through the registry rather than linked: a designer
// field set by name, as a template file would set it.
template <class V>
void setField(Component& c, const char* name, V value) {
    const FieldInfo* f = c.type().field(name);
    if (f && !f->array && f->kind == detail::kindOf<V>()) *static_cast<V*>(f->address(c)) = value;
}

}  // namespace

void launchBullet(const Component& owner, const TemplateRef& bullet, Vec3 position, Quat rotation,
                  Vec3 velocityChange) {
    const SceneObject* original = bullet.get();
    if (!original) throw MissingReference(owner, "Bullet");
    if (!original->get<Body>()) throw MissingReference(owner, "Bullet body");
    Scene& scene = *owner.scene();
    SceneObject& shell = scene.copy(*original, position, rotation);
    shell.get<Body>()->addVelocityChange(velocityChange);
    if (Component* damage = shell.component("ApplyDamage")) {
        setField(*damage, "removeOnContact", true);
        setField(*damage, "lifetime", kBulletLifetime);
    }
    // Whatever the damage component does, a shell never outlives its lifetime.
    scene.removeAfter(shell, kBulletLifetime);
}

void spawnEffect(Scene& scene, const TemplateRef& effect, Vec3 position, Quat rotation) {
    const SceneObject* original = effect.get();
    if (!original) return;
    scene.removeAfter(scene.copy(*original, position, rotation), kEffectLifetime);
}

}  // namespace iron
