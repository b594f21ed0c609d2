// Collider: joining and leaving the physics world with its object.
#include "platform/physics/collider.h"

#include "platform/engine/scene.h"
#include "platform/physics/world_impl.h"

namespace iron {

// Puts a collider into its scene's physics world on activation and takes it out on deactivation or
// destruction, using slot_ and world_ to tell whether there is anything to remove.
Collider::~Collider() {
    if (slot_ && world_) world_->impl().removeCollider(*this);
}

void Collider::onActivate() {
    scene()->service<PhysicsWorld>().impl().addCollider(*this);
}

void Collider::onDeactivate() {
    if (slot_ && world_) world_->impl().removeCollider(*this);
}

Body* Collider::attachedBody() const {
    return slot_ && slot_->owner ? slot_->owner->body : nullptr;
}

void Collider::refresh() {
    // Outside the world there is no shape to rebuild.
    if (!slot_ || !world_) return;
    auto& impl = world_->impl();
    impl.removeCollider(*this);
    impl.addCollider(*this);
}

}  // namespace iron
