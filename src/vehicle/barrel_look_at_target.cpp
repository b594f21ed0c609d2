// The barrel follows the aim point every frame tick.
#include "vehicle/barrel_look_at_target.h"

#include "platform/engine/scene_object.h"
#include "vehicle/mouse_orbit_improved.h"

namespace iron {

void BarrelLookAtTarget::onFrame() {
    MouseOrbitImproved* camera = MouseOrbitImproved::instance.get();
    if (!camera) return;
    object().lookAt(camera->TargetPosition, Vec3::up());
}

}  // namespace iron
