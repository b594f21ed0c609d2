// CollisionDetection: an object that goes away when the player's vehicle runs into it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/contact.h"
#include "platform/engine/registry.h"

namespace iron {

class CollisionDetection : public Component {
  public:
    /// On a physical contact (not a trigger entry) with an object tagged "Player", switches
    /// its own object off. Enemies and shells bumping into it change nothing.
    void onContact(const Contact& contact) override;

    static void describe(TypeBuilder<CollisionDetection>& t);
};

}  // namespace iron
