// LerpTesting: moves an object in a straight line from one point to another over ten seconds.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"

namespace iron {

class LerpTesting : public Component {
  public:
    /// Seconds of scaled time the whole way takes.
    static constexpr float kDuration = 10.0f;

    ObjectRef MoveObj;
    ObjectRef StartPos;
    ObjectRef EndPos;
    /// Progress of the move, growing a tenth a second. Set by the code.
    float temp = 0;

    /// Places MoveObj between the two points' current positions by `temp`, clamped to 0..1,
    /// so it follows the points if they move and stays at EndPos once there.
    void onFrame() override;

    static void describe(TypeBuilder<LerpTesting>& t);

  private:
    // Once at the end: the pose versions of the two points and the moved object after the
    // last placing. While none changes, placing it again would give the same numbers.
    bool arrived_ = false;
    uint32_t fromVersion_ = 0, toVersion_ = 0, movedVersion_ = 0;
};

}  // namespace iron
