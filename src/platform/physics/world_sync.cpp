// Poses around each step: objects and kinematic bodies push theirs in, dynamic bodies write theirs
// out.
#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

namespace {

bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

}  // namespace

bool hasParts(const BodySlot& b) {
    for (const ColliderSlot* s : b.solids)
        if (!s->onBodyObject) return true;
    return false;
}

btTransform WorldImpl::colliderFrame(const ColliderSlot& s) const {
    return toBt(s.object->position(), s.shapes.ignoresRotation ? Quat() : s.object->rotation());
}

btTransform WorldImpl::poseInBody(const ColliderSlot& s, const BodySlot& b) const {
    if (s.object == b.object) return btTransform::getIdentity();
    // Composed from the local poses between the two objects, so that it does not drift
    // while the body moves and only changes when a part (a turret) turns.
    Vec3 p;
    Quat q;
    for (const SceneObject* o = s.object; o && o != b.object; o = o->parent()) {
        p = o->localPosition() + o->localRotation() * scale(o->localScale(), p);
        q = o->localRotation() * q;
    }
    return toBt(scale(b.object->lossyScale(), p), q.normalized());
}

void WorldImpl::teleport(BodySlot& b, Vec3 p, Quat q) {
    btTransform t = toBt(p, q) * b.com;
    wakeAround(*b.rb);  // what rested on it where it was
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->activate(true);
    // A jump is not smoothed over.
    b.lastPos = b.prevPos = p;
    b.lastRot = b.prevRot = q;
    b.poseSeen = false;  // the pose may be one the object takes only after the step
}

const std::vector<btCollisionObject*>& GameDynamicsWorld::movers() {
    if (!moversStale_) return movers_;
    moversStale_ = false;
    movers_.clear();
    // Room for a battle's worth of shells from the start; the list is only made while objects
    // join or leave, and then keeps its storage.
    const size_t room = std::max(size_t(m_collisionObjects.size()) * 2, size_t(256));
    if (movers_.capacity() < room) movers_.reserve(room);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        // Kinematic bodies carry Bullet's fixed flag too, but they move every step.
        if (o->isStaticObject() && !o->isKinematicObject()) continue;
        movers_.push_back(o);
    }
    return movers_;
}

void GameDynamicsWorld::updateAabbs() {
    for (btCollisionObject* o : movers())
        if (o->isActive()) updateSingleAabb(o);
}

void GameDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // As Bullet's own, over the objects that may move only.
    for (btCollisionObject* o : movers()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void GameDynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void GameDynamicsWorld::addRigidBody(btRigidBody* body) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void GameDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void GameDynamicsWorld::removeRigidBody(btRigidBody* body) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void GameDynamicsWorld::removeCollisionObject(btCollisionObject* o) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void WorldImpl::refreshOwned() {
    ownedStale = false;
    owned.clear();
    if (owned.capacity() < colliders.capacity()) owned.reserve(colliders.capacity());
    for (auto& up : colliders)
        if (up->own) {
            owned.push_back(OwnEntry{up->object, up->seenPose, up.get()});
            up->object->setPoseWatch(&ownedMoves);
        }
}

void WorldImpl::syncBeforeStep() {
    flush();
    for (auto& up : bodies) {
        BodySlot& b = *up;
        // Asleep and untouched: nothing below would change anything.
        if (b.resting) {
            if (stillResting(b)) continue;
            setResting(b, false);
        }
        Body& body = *b.body;
        if (heldStill(b)) {
            // What the walk below comes to for a kinematic body held where it is.
            b.massField = body.mass;  // as applySettings notes them
            b.freeze = body.freezeRotation;
            b.gravity = body.useGravity;
            b.kinematicMoved = false;
            body.force_ = body.torque_ = Vec3();
            b.preStepVelocity = fromBt(b.rb->getLinearVelocity());
            b.supportSum = Vec3();
            b.supportCount = 0;
            continue;
        }
        if (body.isKinematic != b.kinematic) rebuild(b);
        if (!b.rb) continue;
        applySettings(b, false);
        // Untouched since the last step wrote it: the pose is the one written.
        const bool unmoved = b.poseSeen && b.object->poseVersion() == b.seenPose;
        Vec3 p = unmoved ? b.lastPos : b.object->position();
        Quat q = unmoved ? b.lastRot : b.object->rotation();
        if (b.kinematic) {
            b.kinematicMoved = body.hasMovePosition_ || body.hasMoveRotation_;
            Vec3 to = body.hasMovePosition_ ? body.movePosition_ : p;
            Quat turned = body.hasMoveRotation_ ? body.moveRotation_.normalized() : q;
            // A turret standing still hands Bullet the pose it already has.
            if (!b.motionKnown || !samePose(to, turned, b.kinematicPos, b.kinematicRot)) {
                b.kinematicPos = to;
                b.kinematicRot = turned;
                b.motion.pose = toBt(to, turned) * b.com;
                b.motionKnown = true;
                b.kinematicPosed = false;
            }
        } else {
            if (body.hasMovePosition_ || body.hasMoveRotation_)
                teleport(b, body.hasMovePosition_ ? body.movePosition_ : p,
                         body.hasMoveRotation_ ? body.moveRotation_.normalized() : q);
            else if (!samePose(p, q, b.lastPos, b.lastRot))
                teleport(b, p, q);
            if (!body.force_.isZero() || !body.torque_.isZero()) {
                b.rb->applyCentralForce(toBt(body.force_));
                b.rb->applyTorque(toBt(body.torque_));
                b.rb->activate(true);
            }
        }
        body.force_ = body.torque_ = Vec3();
        body.hasMovePosition_ = body.hasMoveRotation_ = false;
        b.preStepVelocity = fromBt(b.rb->getLinearVelocity());
        b.supportSum = Vec3();
        b.supportCount = 0;

        // Colliders on moving parts of the body (a turret) follow their objects.
        bool changed = false;
        for (ColliderSlot* s : b.solids) {
            if (s->onBodyObject) continue;
            btTransform rel = poseInBody(*s, b);
            if (sameTransform(rel, s->inBody)) continue;
            if (b.direct) {
                rebuild(b);
                break;
            }
            s->inBody = rel;
            btTransform toCom = b.com.inverse();
            for (size_t i = 0; i < s->shapes.shapes.size(); ++i)
                b.compound->updateChildTransform(s->firstChild + int(i),
                                                 toCom * rel * s->shapes.locals[i], false);
            changed = true;
        }
        // A part turning does not wake a resting body: bodies that are awake still meet the part
        // where it is now, and turrets turn all battle long.
        if (changed) {
            b.compound->recalculateLocalAabb();
            if (!b.rb->isActive()) world.updateSingleAabb(b.rb.get());
        }
    }
    // Nothing is looked at while none of the objects has changed its pose number since the
    // last look (their objects count each change into ownedMoves).
    if (!ownedStale && ownedMoves == ownedMovesSeen) return;
    if (ownedStale) refreshOwned();
    ownedMovesSeen = ownedMoves;
    for (OwnEntry& e : owned) {
        // Scenery mostly stands still: an object whose pose nothing touched is skipped.
        if (e.object->poseVersion() == e.seenPose) continue;
        ColliderSlot& s = *e.slot;
        Vec3 p = s.object->position();
        Quat q = s.object->rotation();
        s.seenPose = e.seenPose = s.object->poseVersion();
        if (samePose(p, q, s.lastPos, s.lastRot)) continue;
        s.lastPos = p;
        s.lastRot = q;
        // What rested on it where it was, and what it comes to rest against, wake.
        wakeAround(*s.own);
        s.own->setWorldTransform(colliderFrame(s) * s.ownLocal);
        world.updateSingleAabb(s.own.get());
        wakeAround(*s.own);
        if (!s.owner && !s.trigger) ++sceneryVersion;
    }
}

void WorldImpl::syncAfterStep() {
    for (auto& up : bodies) {
        BodySlot& b = *up;
        if (!b.rb) continue;
        const bool active = b.rb->isActive();
        if (b.resting) {
            if (!active) continue;
            setResting(b, false);  // woken by what touched it during the step
        }
        // A sleeping body's contacts are not looked at again: it stands on what it stood on.
        if (b.kinematic || active)
            b.support = b.supportCount > 0 ? b.supportSum.normalized() : Vec3();
        b.prevPos = b.lastPos;
        b.prevRot = b.lastRot;
        if (b.kinematic) {
            // Standing still, or moved to where it was last set and untouched since: the pose
            // read last time holds (setting it again would give the very same numbers).
            const bool untouched = b.poseSeen && b.object->poseVersion() == b.seenPose;
            if (untouched && (!b.kinematicMoved || b.kinematicPosed)) continue;
            if (b.kinematicMoved) {
                b.object->setPose(b.kinematicPos, b.kinematicRot);
                b.kinematicPosed = true;
            }
        } else {
            if (!active) {
                // Asleep: nothing moved. Its bounds lose the sweep of its last motion once; a
                // step later it rests, its velocity as it will stay while it sleeps.
                if (!b.boundsAsleep) {
                    world.updateSingleAabb(b.rb.get());
                    b.boundsAsleep = true;
                } else if (!hasParts(b)) {
                    setResting(b, true);
                    b.preStepVelocity = fromBt(b.rb->getLinearVelocity());
                    b.supportSum = Vec3();
                    b.supportCount = 0;
                }
                continue;
            }
            b.boundsAsleep = false;
            btTransform t = b.rb->getWorldTransform() * b.com.inverse();
            b.object->setPose(fromBt(t.getOrigin()), fromBt(t.getRotation()));
        }
        // What the object reports, so the next step can tell whether code moved it.
        b.lastPos = b.object->position();
        b.lastRot = b.object->rotation();
        b.seenPose = b.object->poseVersion();
        b.poseSeen = true;
    }
}

}  // namespace iron::physics_detail
