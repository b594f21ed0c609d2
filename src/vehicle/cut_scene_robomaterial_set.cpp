// The cut-scene robot in the colours of the equipped vehicle.
#include "vehicle/cut_scene_robomaterial_set.h"

#include "battle/stored_index.h"
#include "platform/visual/mesh_renderer.h"

namespace iron {

void CutSceneRobomaterialSet::onActivate() {
    if (RoboMaterial.empty()) throw MissingReference(*this, "RoboMaterial");
    const Media<Material>& material = RoboMaterial[size_t(equippedIndexFor(RoboMaterial.size()))];
    for (const Ref<MeshRenderer>& renderer : RoboRenderer)
        if (MeshRenderer* r = renderer.get()) r->setMaterialCopy(material);
}

}  // namespace iron
