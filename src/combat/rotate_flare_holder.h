// RotateFlareHolder: a constant three-axis spin of a flare holder (or any scenery piece).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace iron {

/// Each frame tick, about its own axes: −60°/s about y, then −30°/s about x, then −12°/s
/// about z, in scaled time.
class RotateFlareHolder : public Component {
  public:
    void onFrame() override;

    static void describe(TypeBuilder<RotateFlareHolder>& t);
};

}  // namespace iron
