// Disabler: the effect fades by shrinking in scaled time, and its removal waits while frozen.
#include "combat/disabler.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

void Disabler::onFirstFrame() {
    psr = object().get<ParticleRenderer>();
    if (!psr) log::warning("Disabler on " + object().path() + ": no ParticleRenderer to shrink");
    scene()->removeAfter(object(), kLifetime);
}

void Disabler::onFrame() {
    ParticleRenderer* renderer = psr.get();
    if (!renderer) return;  // said once on the first frame
    if (renderer->maxParticleSize > 0.001f)
        renderer->maxParticleSize -= frameTime().frameStep() / 60.0f;
    else
        renderer->maxParticleSize = 0;
}

void Disabler::describe(TypeBuilder<Disabler>& t) {
    t.field("psr", &Disabler::psr);
}

}  // namespace iron
