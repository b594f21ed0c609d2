// Bodies and colliders joining and leaving the world, and building their Bullet objects.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

namespace {

template <class List, class T>
void eraseOne(List& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Room for twice the entries at any time, and for a battle's worth of shells and wrecks from
// the start, so that a list seldom grows during play: it grows while the level loads.
template <class List>
void keepRoom(List& list) {
    constexpr size_t kAtLeast = 256;
    if (list.size() * 2 + 2 > list.capacity())
        list.reserve(std::max(list.size() * 2 + 16, kAtLeast));
}

template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& list, T* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

BodySlot* WorldImpl::findOwner(const ColliderSlot& s) const {
    // Ground and triangle scenery never move, whatever is above them.
    if (s.shapes.fixedOnly && !s.trigger) return nullptr;
    for (const SceneObject* o = s.object; o; o = o->parent()) {
        auto it = bodyByObject.find(o);
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void WorldImpl::hookIntoFrame() {
    Engine* e = Engine::currentOrNull();
    if (!e || e == frameEngine) return;
    frameEngine = e;
    frameHook = e->addPhaseHook(FramePhase::Input, [this] { flush(); });
}

void WorldImpl::addBody(Body& b) {
    if (b.slot_) return;
    hookIntoFrame();
    SceneObject& o = b.object();
    if (bodyByObject.count(&o)) {
        log::error(describe(b) +
                   ": an object takes one body only; this one stays out of the physics world");
        return;
    }
    auto slot = std::make_unique<BodySlot>();
    slot->body = &b;
    slot->object = &o;
    BodySlot* bs = slot.get();
    b.slot_ = bs;
    b.world_ = &owner;
    keepRoom(bodies);
    bodies.push_back(std::move(slot));
    if (bodyByObject.size() * 2 + 2 > bodyByObject.bucket_count())
        bodyByObject.reserve(bodyByObject.size() * 2 + 16);
    bodyByObject[&o] = bs;
    // It takes over the colliders below it that had no closer body.
    for (auto& cs : colliders) {
        if (!cs->built || (cs->object != &o && !cs->object->isDescendantOf(o))) continue;
        BodySlot* now = findOwner(*cs);
        if (now != cs->owner) reassign(*cs, now);
    }
    bs->dirty = true;
    anyDirty = true;
}

void WorldImpl::removeBody(Body& b) {
    BodySlot* bs = b.slot_;
    if (!bs) return;
    dropRigidBody(*bs);
    bodyByObject.erase(bs->object);
    b.slot_ = nullptr;
    PooledVector<ColliderSlot*> riders = bs->solids;
    riders.insert(riders.end(), bs->triggers.begin(), bs->triggers.end());
    bs->solids.clear();
    bs->triggers.clear();
    for (ColliderSlot* cs : riders) {
        cs->owner = nullptr;
        reassign(*cs, findOwner(*cs));
    }
    eraseOwned(bodies, bs);
}

void WorldImpl::addCollider(Collider& c) {
    if (c.slot_) return;
    hookIntoFrame();
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->object = &c.object();
    slot->world = this;
    slot->trigger = c.isTrigger;
    slot->id = nextId++;
    c.slot_ = slot.get();
    c.world_ = &owner;
    keepRoom(joining);
    joining.push_back(slot.get());
    keepRoom(colliders);
    colliders.push_back(std::move(slot));
    anyDirty = true;
}

void WorldImpl::build(ColliderSlot& s) {
    Collider& c = *s.collider;
    s.trigger = c.isTrigger;
    std::string error;
    if (!buildShapes(c, c.object().lossyScale(), s.shapes, error)) {
        log::error(describe(c) + ": " + error + "; it stays out of the physics world");
        c.slot_ = nullptr;
        eraseOwned(colliders, &s);
        return;
    }
    for (auto& shape : s.shapes.shapes) shape->setUserPointer(&s);
    s.built = true;
    reassign(s, findOwner(s));
}

void WorldImpl::removeCollider(Collider& c) {
    ColliderSlot* cs = c.slot_;
    if (!cs) return;
    eraseOne(joining, cs);
    if (cs->owner) {
        eraseOne(cs->trigger ? cs->owner->triggers : cs->owner->solids, cs);
        if (!cs->trigger) {
            dropRigidBody(*cs->owner);
            cs->owner->dirty = true;
            anyDirty = true;
        }
    }
    dropOwnObject(*cs);
    // Both sides forget the pair: a hull that every shell it fires ignores would otherwise
    // keep a list growing by a shell a shot.
    for (ColliderSlot* other : cs->ignoredWith) {
        ignored.erase(pairKey(cs->id, other->id));
        std::erase(other->ignoredWith, cs);
    }
    c.slot_ = nullptr;
    eraseOwned(colliders, cs);
}

void WorldImpl::reassign(ColliderSlot& s, BodySlot* to) {
    if (s.owner) {
        eraseOne(s.trigger ? s.owner->triggers : s.owner->solids, &s);
        if (!s.trigger) {
            dropRigidBody(*s.owner);
            s.owner->dirty = true;
            anyDirty = true;
        }
    }
    dropOwnObject(s);
    s.owner = to;
    s.onBodyObject = to && to->object == s.object;
    if (to) {
        (s.trigger ? to->triggers : to->solids).push_back(&s);
        if (!s.trigger) {
            dropRigidBody(*to);
            to->dirty = true;
            anyDirty = true;
        }
    }
    if (!to || s.trigger) makeOwnObject(s);
}

void WorldImpl::makeOwnObject(ColliderSlot& s) {
    auto obj = std::make_unique<btCollisionObject>();
    btCollisionShape* shape = nullptr;
    if (s.shapes.shapes.size() == 1) {
        shape = s.shapes.shapes[0].get();
        s.ownLocal = s.shapes.locals[0];
    } else {
        s.ownCompound = std::make_unique<btCompoundShape>(true, int(s.shapes.shapes.size()));
        for (size_t i = 0; i < s.shapes.shapes.size(); ++i)
            s.ownCompound->addChildShape(s.shapes.locals[i], s.shapes.shapes[i].get());
        shape = s.ownCompound.get();
        s.ownLocal = btTransform::getIdentity();
    }
    s.ownInfo = BtOwner{};
    s.ownInfo.body = s.owner;
    s.ownInfo.sole = &s;
    obj->setCollisionShape(shape);
    obj->setUserPointer(&s.ownInfo);
    int flags = obj->getCollisionFlags();
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.owner) {
        // A trigger riding on a body moves every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else if (!s.trigger) {
        // Fixed scenery counts as asleep, as Bullet treats its own fixed bodies: a pair of it
        // and a sleeping body is not looked at again until the body wakes. Trigger volumes stay
        // awake, so one switched on around a resting hull still tells it has entered.
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    obj->setFriction(s.collider->friction);
    obj->setRestitution(s.collider->bounciness);
    s.lastPos = s.object->position();
    s.lastRot = s.object->rotation();
    s.seenPose = s.object->poseVersion();
    obj->setWorldTransform(colliderFrame(s) * s.ownLocal);
    int group = s.trigger ? (s.owner ? kTriggerBody : kTriggerStatic) : kStatic;
    world.addCollisionObject(obj.get(), group, maskOf(group));
    s.own = std::move(obj);
    ownedStale = true;
    if (group == kStatic) ++sceneryVersion;
}

void WorldImpl::dropOwnObject(ColliderSlot& s) {
    if (!s.own) return;
    if (!s.owner && !s.trigger) ++sceneryVersion;
    wakeAround(*s.own);
    world.removeCollisionObject(s.own.get());
    s.own.reset();
    // Watched again by the next refreshOwned when another collider of the object keeps one.
    s.object->setPoseWatch(nullptr);
    ownedStale = true;
    s.ownCompound.reset();
}

void WorldImpl::dropRigidBody(BodySlot& b) {
    if (!b.rb) return;
    // The velocity waits in the component until the rigid body is built again.
    if (!b.kinematic) {
        b.body->velocity_ = fromBt(b.rb->getLinearVelocity());
        b.body->angularVelocity_ = fromBt(b.rb->getAngularVelocity()) * math::kRadToDeg;
    }
    wakeAround(*b.rb);
    world.removeRigidBody(b.rb.get());
    b.rb.reset();
    b.compound.reset();
    b.empty.reset();
    b.info = BtOwner{};
    b.direct = false;
    b.resting = false;  // its rigid body, and the mark on it, are gone
}

void WorldImpl::flush() {
    if (!anyDirty) return;
    anyDirty = false;
    // Built from a list of their own (building may add to the joining list); both lists keep
    // their storage from step to step.
    std::vector<ColliderSlot*>& arrived = arriving;
    arrived.swap(joining);
    for (ColliderSlot* s : arrived) build(*s);
    arrived.clear();
    for (auto& b : bodies)
        if (b->dirty) rebuild(*b);
}

}  // namespace iron::physics_detail
