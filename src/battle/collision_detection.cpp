// The object a player's vehicle bumps into switches itself off.
#include "battle/collision_detection.h"

#include "platform/engine/scene_object.h"

namespace iron {

void CollisionDetection::onContact(const Contact& contact) {
    if (contact.otherObject && contact.otherObject->hasTag("Player")) object().setActive(false);
}

void CollisionDetection::describe(TypeBuilder<CollisionDetection>&) {}

}  // namespace iron
