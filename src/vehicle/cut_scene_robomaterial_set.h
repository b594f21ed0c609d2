// CutSceneRobomaterialSet: paints the cut-scene robot with the equipped vehicle's material.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/values.h"

namespace iron {

class MeshRenderer;
struct Material;

class CutSceneRobomaterialSet : public Component {
  public:
    std::vector<Media<Material>> RoboMaterial;  // one per vehicle
    std::vector<Ref<MeshRenderer>> RoboRenderer;

    /// Each time it is switched on: every renderer gets its own copy of RoboMaterial[Equiped].
    void onActivate() override;
};

}  // namespace iron
