// The combat code's calls into the tracked-vehicle controller.
#include "combat/tank_link.h"

#include "platform/engine/scene_object.h"

namespace iron::tank_link {

// Answers the combat code's tank calls without touching a component: the lookups return null or
// false, and the commands leave their arguments as they are, so callers must handle a null result.
Component* drive(SceneObject&) { return nullptr; }
Component* gun(SceneObject&) { return nullptr; }
bool hasGun(const SceneObject&) { return false; }
void setInputs(Component&, float, float, float) {}
void setThrottle(Component&, float) {}
void setBrake(Component&, float) {}
void setSteering(Component&, float) {}
SceneObject* mainGun(Component&) { return nullptr; }
void fire(Component&) {}
void switchOffGunAndDrive(SceneObject&) {}

}  // namespace iron::tank_link
