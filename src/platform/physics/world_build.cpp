// Building a body's Bullet rigid body from its colliders, and keeping its settings current.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

namespace {

// Turns a body slot and its solid colliders into one Bullet rigid body, then carries later field
// changes over to it. rebuild drops the old rigid body, picks a shape, works out the
// centre-of-mass frame that links object pose to Bullet pose, adds the result to the world and
// ends with a forced applySettings. Unforced, applySettings compares the fields with the copies
// kept in the slot and acts on differences, waking the body. Both share reportedMass, so an
// unusable mass is logged once rather than at each call.
std::string number(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // Zeros stop at the point, so 10.000000 becomes "10." and then "10", never "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void WorldImpl::rebuild(BodySlot& b) {
    dropRigidBody(b);
    Body& body = *b.body;
    btTransform frame = toBt(b.object->position(), b.object->rotation());
    b.kinematic = body.isKinematic;
    float mass = b.kinematic ? 0.0f : usableMass(body);
    if (!b.kinematic && mass != body.mass && body.mass != b.reportedMass) {
        b.reportedMass = body.mass;
        log::error(describe(body) + ": mass must be above 0 (it is " + number(body.mass) +
                   "); using 1");
    }
    b.info = BtOwner{};
    b.info.body = &b;
    btCollisionShape* shape = nullptr;
    if (b.solids.size() == 1 && b.solids[0]->shapes.singleConvex() && body.centerOfMass.isZero()) {
        // One plain shape: the rigid body sits at its centre, which keeps swept (continuous)
        // collision available, as Bullet sweeps only convex shapes.
        ColliderSlot& s = *b.solids[0];
        s.inBody = poseInBody(s, b);
        s.firstChild = 0;
        b.com = s.inBody * s.shapes.locals[0];
        shape = s.shapes.shapes[0].get();
        b.info.sole = &s;
        b.direct = true;
    } else if (b.solids.empty()) {
        // A body without colliders still falls; its stand-in shape touches nothing.
        b.com = btTransform::getIdentity();
        b.empty = std::make_unique<btSphereShape>(btScalar(0.5));
        shape = b.empty.get();
    } else {
        // The body's origin moves to the centre of mass, so children shift back by as much: with a
        // centre at (0, 1, 0), a box at (0, 3, 0) becomes a child at (0, 2, 0).
        b.com = btTransform(btQuaternion::getIdentity(), toBt(body.centerOfMass));
        btTransform toCom = b.com.inverse();
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        for (ColliderSlot* s : b.solids) {
            s->inBody = poseInBody(*s, b);
            s->firstChild = b.compound->getNumChildShapes();
            for (size_t i = 0; i < s->shapes.shapes.size(); ++i) {
                b.compound->addChildShape(toCom * s->inBody * s->shapes.locals[i],
                                          s->shapes.shapes[i].get());
                // One entry per child, in the compound's order, because colliderAt looks up
                // contact child indices here. Colliders with two shapes and one shape give
                // firstChild 0 and 2, and children {first, first, second}.
                b.info.children.push_back(s);
            }
        }
        if (b.solids.size() == 1) b.info.sole = b.solids[0];
        shape = b.compound.get();
    }
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.kinematic ? &b.motion : nullptr, shape,
                                                  inertia);
    info.m_startWorldTransform = frame * b.com;
    if (!b.solids.empty()) {
        info.m_friction = b.solids[0]->collider->friction;
        info.m_restitution = b.solids[0]->collider->bounciness;
    }
    // Must precede construction: given a motion state, Bullet takes the starting pose from it and
    // not from the construction info.
    b.motion.pose = info.m_startWorldTransform;
    b.rb = std::make_unique<btRigidBody>(info);
    // Points into the slot, which must therefore stay in place while the rigid body lives.
    b.rb->setUserPointer(&b.info);
    if (b.kinematic) {
        b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps it active, so the contact scan's unchanged() does not count it as a side the step
        // left alone.
        b.rb->setActivationState(DISABLE_DEACTIVATION);
    }
    int group = b.kinematic ? kKinematic : kDynamic;
    world.addRigidBody(b.rb.get(), group, b.solids.empty() ? 0 : maskOf(group));
    applySettings(b, true);
    if (!b.kinematic) {
        // Fast small bodies are swept along their path so that they cannot skip a thin wall.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * btScalar(0.5);
        btScalar smallest = std::min({half.x(), half.y(), half.z()});
        // Half sizes of 0.5, 0.2 and 1 give a threshold of 0.2 and a swept radius of 0.16.
        b.rb->setCcdMotionThreshold(smallest);
        b.rb->setCcdSweptSphereRadius(smallest * btScalar(0.8));
        // A new rigid body starts at rest, so the velocities kept in Body are handed over; the
        // angular one is in degrees there.
        b.rb->setLinearVelocity(toBt(body.velocity_));
        b.rb->setAngularVelocity(toBt(body.angularVelocity_ * math::kDegToRad));
    }
    // Equal poses leave interpolation nothing to blend after a rebuild.
    b.lastPos = b.prevPos = b.object->position();
    b.lastRot = b.prevRot = b.object->rotation();
    b.poseSeen = false;
    b.dirty = false;
    setResting(b, false);
    b.motionKnown = false;
}

void WorldImpl::applySettings(BodySlot& b, bool force) {
    Body& body = *b.body;
    btRigidBody& rb = *b.rb;
    if (b.kinematic) {
        b.massField = body.mass;
        b.freeze = body.freezeRotation;
        b.gravity = body.useGravity;
        return;
    }
    if (force || body.useGravity != b.gravity) {
        b.gravity = body.useGravity;
        int flags = rb.getFlags();
        if (b.gravity) {
            rb.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            // The flag stops the world from assigning its gravity; the gravity already set has to
            // be zeroed separately.
            rb.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        rb.activate(true);
    }
    if (!force && body.mass != b.massField) {
        float m = usableMass(body);
        if (m != body.mass && body.mass != b.reportedMass) {
            b.reportedMass = body.mass;
            log::error(describe(body) + ": mass must be above 0 (it is " + number(body.mass) +
                       "); using 1");
        }
        btVector3 inertia(0, 0, 0);
        rb.getCollisionShape()->calculateLocalInertia(m, inertia);
        rb.setMassProps(m, inertia);
        // setMassProps changes only the local inertia; the world-space tensor is derived from it
        // here.
        rb.updateInertiaTensor();
        if (b.gravity) rb.setGravity(world.getGravity());
        rb.activate(true);
    }
    // Keeps the raw field, not the usable mass: if -2 were stored as 1, each later call would see
    // a change.
    b.massField = body.mass;
    if (force || body.freezeRotation != b.freeze) {
        b.freeze = body.freezeRotation;
        rb.setAngularFactor(b.freeze ? 0 : 1);
        // A zero factor blocks new spin but leaves existing spin, hence the reset.
        if (b.freeze) rb.setAngularVelocity(btVector3(0, 0, 0));
        if (!force) rb.activate(true);
    }
    if (force || body.drag != b.drag || body.angularDrag != b.angularDrag) {
        b.drag = body.drag;
        b.angularDrag = body.angularDrag;
        // Our drag slows by 1 / (1 + drag * dt) each step; Bullet keeps (1 - damping)^dt.
        auto damping = [this](float d) {
            if (!(d > 0)) return btScalar(0);
            double dt = lastStep > 0 ? lastStep : 0.02;
            // Solves the two formulas for damping: drag 1 at dt 0.02 gives 1 - 1.02^-50, about
            // 0.63, and 0.37^0.02 is again about 1 / 1.02.
            return btScalar(std::clamp(1.0 - std::pow(1.0 + d * dt, -1.0 / dt), 0.0, 1.0));
        };
        rb.setDamping(damping(b.drag), damping(b.angularDrag));
        if (!force) rb.activate(true);
    }
    float friction = frictionOf(b);
    if (force || friction != b.friction) {
        b.friction = friction;
        rb.setFriction(friction);
        if (!force) rb.activate(true);  // less grip may set a resting body sliding
    }
}

}  // namespace iron::physics_detail
