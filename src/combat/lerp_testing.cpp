// LerpTesting: a straight move that runs on scaled time.
#include "combat/lerp_testing.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron {

void LerpTesting::onFrame() {
    temp += frameTime().frameStep() / kDuration;
    SceneObject& from = IRON_REQUIRED(StartPos);
    SceneObject& to = IRON_REQUIRED(EndPos);
    IRON_REQUIRED(MoveObj).setPosition(lerpClamped(from.position(), to.position(), temp));
}

void LerpTesting::describe(TypeBuilder<LerpTesting>& t) {
    t.field("MoveObj", &LerpTesting::MoveObj, FieldFlag::Required);
    t.field("StartPos", &LerpTesting::StartPos, FieldFlag::Required);
    t.field("EndPos", &LerpTesting::EndPos, FieldFlag::Required);
    t.field("temp", &LerpTesting::temp);
}

}  // namespace iron
