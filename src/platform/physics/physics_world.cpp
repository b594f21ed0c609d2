// The physics world service: its Bullet set-up, the step in the frame loop and the free helpers.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/ground_contact.h"
#include "platform/physics/world_impl.h"

namespace iron {

namespace physics_detail {

namespace {

constexpr btScalar kSolverSettled = btScalar(1e-4);
constexpr btScalar kRestBeforeSleep = btScalar(0.5);  // seconds

// Bullet asks this for every pair of a compound's child with another shape: the place where
// two colliders of multi-collider bodies can ignore each other.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
    auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
    if (!sa || !sb || sa->world != sb->world) return true;
    return !sa->world->isIgnored(*sa, *sb);
}

}  // namespace

int maskOf(int group) {
    switch (group) {
        case kStatic:
            return kDynamic | kTriggerBody;
        case kDynamic:
            return kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody;
        case kKinematic:
            return kDynamic | kTriggerStatic | kTriggerBody;
        case kTriggerStatic:
            return kDynamic | kKinematic | kTriggerBody;
        case kTriggerBody:
            return kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody;
        default:
            return 0;
    }
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* i0 = static_cast<const BtOwner*>(o0->getUserPointer());
    auto* i1 = static_cast<const BtOwner*>(o1->getUserPointer());
    if (!i0 || !i1) return true;
    // A trigger riding on a body never reports its own body.
    if (i0->body && i0->body == i1->body) return false;
    if (i0->sole && i1->sole && !world_.ignored.empty())
        return !world_.isIgnored(*i0->sole, *i1->sole);
    return true;
}

WorldImpl::WorldImpl(PhysicsWorld& o)
    : owner(o),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config),
      filter(*this) {
    useGroundContact(dispatcher);
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getDispatchInfo().m_useContinuous = true;
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
    // A battle's settings for Bullet's solver and sleep, measured on the densest battle (see
    // docs/architecture.md, "Physics"): the solver stops iterating once an iteration's largest
    // squared correction falls under this, instead of always running its ten...
    world.getSolverInfo().m_leastSquaresResidualThreshold = kSolverSettled;
    // ...and a body at rest sleeps after half a second instead of two. Bullet keeps this one
    // for the whole process; every world sets the same.
    gDeactivationTime = kRestBeforeSleep;
    // The joining lists trade places at each flush; both start with room.
    joining.reserve(64);
    arriving.reserve(64);
    // So do the event lists, and the point lists events borrow: room for a battle's busiest
    // step, so that a step with more contacts beginning than any before allocates nothing.
    events.reserve(kEventRoom);
    telling.reserve(kEventRoom);
    sparePoints.reserve(kEventRoom);
    for (size_t i = 0; i < kEventRoom; ++i) sparePoints.emplace_back().reserve(kPointRoom);
    // So does the point list of the contact handed to callbacks: it takes each event's points.
    told.points.reserve(kPointRoom);
}

WorldImpl::~WorldImpl() {
    // The scene may outlive the engine that ran it (tests); then there is no hook to take away.
    if (frameHook && Engine::currentOrNull() == frameEngine)
        frameEngine->removePhaseHook(frameHook);
    // Normally every body and collider has left before the scene drops its services.
    for (auto& s : colliders) {
        dropOwnObject(*s);
        s->collider->slot_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->rb) world.removeRigidBody(b->rb.get());
        b->body->slot_ = nullptr;
    }
}

std::string describe(const Component& c) {
    return c.typeName() + " on " + c.object().path();
}

float usableMass(const Body& b) {
    return b.mass > 0 && std::isfinite(b.mass) ? b.mass : 1.0f;
}

}  // namespace physics_detail

using physics_detail::WorldImpl;

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<WorldImpl>(*this)) {
    scene.setPhysicsStepper(this);
}

PhysicsWorld::~PhysicsWorld() {
    if (scene_.physicsStepper() == this) scene_.setPhysicsStepper(nullptr);
}

void PhysicsWorld::step(float dt) {
    impl_->lastStep = dt;
    impl_->syncBeforeStep();
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->scanContacts();
    impl_->syncAfterStep();
}

void PhysicsWorld::dispatchContacts() {
    impl_->dispatch();
}

bool PhysicsWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                           const RayOptions& options) {
    return impl_->rayCast(origin, direction, maxDistance, hit, options);
}

uint64_t PhysicsWorld::sceneryVersion() const {
    return impl_->sceneryVersion;
}

void PhysicsWorld::forEachScenery(const std::function<void(const Collider&, Vec3, Vec3)>& fn) {
    using physics_detail::fromBt;
    for (const auto& s : impl_->colliders) {
        if (!s->own || s->owner || s->trigger || !s->own->getBroadphaseHandle()) continue;
        const btTransform& at = s->own->getWorldTransform();
        btVector3 low, high;
        if (const btCompoundShape* parts = s->ownCompound.get()) {
            // Each part on its own: a boundary of four walls would cover the whole field.
            for (int i = 0; i < parts->getNumChildShapes(); ++i) {
                parts->getChildShape(i)->getAabb(at * parts->getChildTransform(i), low, high);
                fn(*s->collider, fromBt(low), fromBt(high));
            }
        } else {
            s->own->getCollisionShape()->getAabb(at, low, high);
            fn(*s->collider, fromBt(low), fromBt(high));
        }
    }
}

Vec3 PhysicsWorld::gravity() const {
    return physics_detail::fromBt(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(physics_detail::toBt(g));
    // Bodies take the world's gravity when they join; tell those already in.
    for (auto& b : impl_->bodies)
        if (b->rb && b->gravity && !b->kinematic) {
            b->rb->setGravity(physics_detail::toBt(g));
            b->rb->activate(true);
        }
}

float PhysicsWorld::interpolationAlpha() const {
    Engine* e = Engine::currentOrNull();
    if (!e) return 1;
    return math::clamp01(float(e->time().physicsAccumulator / FrameTime::kPhysicsStep));
}

namespace physics {

bool rayCast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
             const RayOptions& options) {
    PhysicsWorld* w = scene.findService<PhysicsWorld>();
    return w && w->rayCast(origin, direction, maxDistance, hit, options);
}

}  // namespace physics
}  // namespace iron
