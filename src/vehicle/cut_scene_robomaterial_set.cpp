// The cut-scene robot in the colours of the equipped vehicle.
#include "vehicle/cut_scene_robomaterial_set.h"

#include "platform/visual/mesh_renderer.h"
#include "progress/battle_indices.h"

namespace iron {

void CutSceneRobomaterialSet::onActivate() {
    if (RoboMaterial.empty()) throw MissingReference(*this, "RoboMaterial");
    const Media<Material>& material =
        RoboMaterial[size_t(battleVehicleIndex(scene(), RoboMaterial.size()))];
    for (const Ref<MeshRenderer>& renderer : RoboRenderer)
        if (MeshRenderer* r = renderer.get()) r->setMaterialCopy(material);
}

}  // namespace iron
