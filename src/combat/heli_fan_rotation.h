// HeliFanRotation: a rotor spinning about one chosen axis at a fixed rate.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"

namespace iron {

class HeliFanRotation : public Component {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    /// The rotating part; set on the first frame to this component's own object.
    ObjectRef Body;
    /// Degrees per second.
    float Speed = 10000;
    /// Accumulated spin angle in degrees. Set by the code.
    float rot = 0;
    Axis HeliAxisToRotate = Axis::X;

    void onFirstFrame() override;
    /// rot += dt × Speed; Body's local rotation becomes (rot, 90, 0), (0, rot, 0) or (0, 0, rot)
    /// for X, Y or Z; any other axis value leaves it alone. When nothing draws, a rotor that
    /// carries only drawn pieces does not tick at all: `rot` stays where it was.
    void onFrame() override;

    static void describe(TypeBuilder<HeliFanRotation>& t);
};

}  // namespace iron
