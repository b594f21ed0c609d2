// RotateFlareHolder: three successive turns about the object's own axes each frame tick.
#include "combat/rotate_flare_holder.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron {

void RotateFlareHolder::onFrame() {
    float dt = frameTime().frameStep();
    object().rotate(Vec3(0, -60 * dt, 0), Space::Self);
    object().rotate(Vec3(-30 * dt, 0, 0), Space::Self);
    object().rotate(Vec3(0, 0, -12 * dt), Space::Self);
}

void RotateFlareHolder::describe(TypeBuilder<RotateFlareHolder>&) {}

}  // namespace iron
