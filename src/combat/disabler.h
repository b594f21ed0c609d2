// Disabler: a particle effect that shrinks its particles and removes itself after 20 seconds.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/visual/particle_renderer.h"

namespace iron {

class Disabler : public Component {
  public:
    /// Seconds of scaled time from the first frame to the removal of the object.
    static constexpr float kLifetime = 20.0f;

    /// The particle renderer on this component's own object, looked up on the first frame.
    Ref<ParticleRenderer> psr;

    /// Looks up `psr` and schedules the removal of the object.
    void onFirstFrame() override;
    /// Lowers the maximum particle size by a sixtieth a second; at 0.001 or below it becomes 0.
    void onFrame() override;

    static void describe(TypeBuilder<Disabler>& t);
};

}  // namespace iron
