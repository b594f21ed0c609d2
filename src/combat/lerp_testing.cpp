// LerpTesting: a straight move that runs on scaled time.
#include "combat/lerp_testing.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron {

void LerpTesting::onFrame() {
    temp += frameTime().frameStep() / kDuration;
    SceneObject& from = IRON_REQUIRED(StartPos);
    SceneObject& to = IRON_REQUIRED(EndPos);
    SceneObject& moved = IRON_REQUIRED(MoveObj);
    if (arrived_ && temp >= 1 && from.poseVersion() == fromVersion_ &&
        to.poseVersion() == toVersion_ && moved.poseVersion() == movedVersion_)
        return;
    // The versions are taken before the poses are read, and the moved object's pose is read
    // after it was placed, so that any later change to them, or to a parent, shows.
    fromVersion_ = from.poseVersion();
    toVersion_ = to.poseVersion();
    moved.setPosition(lerpClamped(from.position(), to.position(), temp));
    movedVersion_ = moved.poseVersion();
    (void)moved.position();
    arrived_ = temp >= 1;
}

void LerpTesting::describe(TypeBuilder<LerpTesting>& t) {
    t.field("MoveObj", &LerpTesting::MoveObj, FieldFlag::Required);
    t.field("StartPos", &LerpTesting::StartPos, FieldFlag::Required);
    t.field("EndPos", &LerpTesting::EndPos, FieldFlag::Required);
    t.field("temp", &LerpTesting::temp);
}

}  // namespace iron
