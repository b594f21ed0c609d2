// DeadReplacementEffectHandler: one explosion on the first frame, removal six seconds later.
#include "combat/dead_replacement_effect_handler.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

void DeadReplacementEffectHandler::onFirstFrame() {
    std::vector<Body*> bodies;
    object().getAllInChildren<Body>(bodies);
    Parts.assign(bodies.begin(), bodies.end());
    Vec3 centre = object().position();
    for (Body* part : bodies) part->addExplosionForce(kExplosionStrength, centre, kExplosionRadius, 0, ForceMode::Force);
    scene()->removeAfter(object(), kLifetime);
}

void DeadReplacementEffectHandler::describe(TypeBuilder<DeadReplacementEffectHandler>& t) {
    t.field("Parts", &DeadReplacementEffectHandler::Parts);
}

}  // namespace iron
