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
V* fieldOf(Component& c, const char* name) {
    const FieldInfo* f = c.type().field(name);
    return f && !f->array && f->kind == detail::kindOf<V>() ? static_cast<V*>(f->address(c))
                                                            : nullptr;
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
    Component* damage = shell.component("ApplyDamage");
    bool* removeOnContact = damage ? fieldOf<bool>(*damage, "removeOnContact") : nullptr;
    float* lifetime = damage ? fieldOf<float>(*damage, "lifetime") : nullptr;
    if (removeOnContact && lifetime) {
        // The damage component removes the shell; the template's own lifetime holds.
        *removeOnContact = true;
        if (*lifetime <= 0) *lifetime = kBulletLifetime;
    } else {
        scene.removeAfter(shell, kBulletLifetime);
    }
}

void spawnEffect(Scene& scene, const TemplateRef& effect, Vec3 position, Quat rotation) {
    const SceneObject* original = effect.get();
    if (!original) return;
    scene.removeAfter(scene.copy(*original, position, rotation), kEffectLifetime);
}

}  // namespace iron
