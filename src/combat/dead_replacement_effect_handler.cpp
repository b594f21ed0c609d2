// DeadReplacementEffectHandler: one explosion on the first frame, removal six seconds later.
#include "combat/dead_replacement_effect_handler.h"

#include "platform/core/scratch.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {

// The parts' lists, kept from wreck to wreck: a wreck in a running battle allocates nothing.
ScratchLists<Body*> gPartLists;

// The push of the blast on one part: strength at the centre, falling off linearly to nothing
// at the radius, away from the centre (straight up for a part at the centre), as a continuous
// force through the next physics step. Body::addExplosionForce would do this, but it needs
// the part's built rigid body, and a wreck copied this frame has none before the world's next
// step: the blast would be lost. So it is worked out here, on the part's centre of mass.
void blast(Body& part, Vec3 centre, float strength, float radius) {
    Vec3 at = part.worldCenterOfMass();
    float d = distance(at, centre);
    if (d > radius) return;
    Vec3 dir = (at - centre).normalized();
    if (dir.isZero()) dir = Vec3::up();
    part.addForceAtPosition(dir * (strength * (1 - d / radius)), at, ForceMode::Force);
}

}  // namespace

void DeadReplacementEffectHandler::onFirstFrame() {
    auto bodies = gPartLists.take();
    object().getAllInChildren<Body>(*bodies);
    Parts.assign(bodies.begin(), bodies.end());
    Vec3 centre = object().position();
    for (Body* part : bodies) blast(*part, centre, kExplosionStrength, kExplosionRadius);
    scene()->removeAfter(object(), kLifetime);
}

void DeadReplacementEffectHandler::describe(TypeBuilder<DeadReplacementEffectHandler>& t) {
    t.field("Parts", &DeadReplacementEffectHandler::Parts);
}

}  // namespace iron
