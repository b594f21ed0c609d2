// Inside the physics module: the Bullet world and what each body and collider keeps in it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/pair_table.h"
#include "platform/physics/physics_world.h"

namespace iron {
class Engine;
}

namespace iron::physics_detail {

struct ColliderSlot;
struct BodySlot;

// Collision groups. Scenery meets moving bodies and triggers riding on bodies; kinematic
// bodies meet only dynamic bodies and triggers; a trigger needs a body on one side.
enum Group : int {
    kStatic = 1,
    kDynamic = 2,
    kKinematic = 4,
    kTriggerStatic = 8,
    kTriggerBody = 16,
};
int maskOf(int group);

/// What a Bullet collision object stands for; stored as its user pointer.
struct BtOwner {
    BodySlot* body = nullptr;
    /// The collider when the object's shapes all come from one collider.
    ColliderSlot* sole = nullptr;
    /// Per child of a compound shape, the collider it comes from.
    PooledVector<ColliderSlot*> children;

    ColliderSlot* colliderAt(int childIndex) const {
        if (sole) return sole;
        if (childIndex >= 0 && size_t(childIndex) < children.size())
            return children[size_t(childIndex)];
        return children.empty() ? nullptr : children.front();
    }
};

/// The Bullet shapes of one collider, posed in the collider's frame.
struct ShapeSet {
    PooledVector<std::unique_ptr<btCollisionShape>> shapes;
    PooledVector<btTransform> locals;
    std::unique_ptr<btTriangleMesh> mesh;  // the triangles a mesh shape points into
    std::vector<float> heights;            // the samples a height field points into
    bool ignoresRotation = false;          // the ground lies level whatever its object does
    bool fixedOnly = false;                // triangle meshes cannot move with a body
    bool singleConvex() const;
};

/// Builds the shapes of `c` scaled by `scale`; false with a message for bad fields.
bool buildShapes(const Collider& c, Vec3 scale, ShapeSet& out, std::string& error);

// Slots and their lists live in the block pool: bodies and colliders join and leave all battle
// long.
struct ColliderSlot : PooledStorage {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    WorldImpl* world = nullptr;
    uint32_t id = 0;
    bool trigger = false;
    bool built = false;  // shapes are made at the next flush, once the fields are set
    ShapeSet shapes;
    BodySlot* owner = nullptr;

    // Its own collision object: a collider without a body, or any trigger.
    std::unique_ptr<btCollisionObject> own;
    std::unique_ptr<btCompoundShape> ownCompound;
    BtOwner ownInfo;
    btTransform ownLocal = btTransform::getIdentity();
    Vec3 lastPos;
    Quat lastRot;
    uint32_t seenPose = 0;  // the object's poseVersion when lastPos and lastRot were read

    // Riding on a body: its pose in the body object's frame, as last built.
    btTransform inBody = btTransform::getIdentity();
    int firstChild = -1;
    bool onBodyObject = false;

    // The colliders it ignores, so the pairs go when either leaves.
    PooledVector<ColliderSlot*> ignoredWith;
};

/// Hands Bullet the pose a kinematic body is to have at the coming step.
class KinematicMotion : public btMotionState {
  public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodySlot : PooledStorage {
    Body* body = nullptr;
    SceneObject* object = nullptr;
    PooledVector<ColliderSlot*> solids;
    PooledVector<ColliderSlot*> triggers;

    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    KinematicMotion motion;
    BtOwner info;
    btTransform com = btTransform::getIdentity();  // the rigid body's frame in the object's frame
    bool dirty = true;
    bool direct = false;

    // Settings as given to the rigid body, to notice changes of the fields.
    float massField = 0;
    bool gravity = true;
    bool kinematic = false;
    bool freeze = false;
    float drag = -1;
    float angularDrag = -1;
    float friction = -2;
    float reportedMass = 1;  // the last unusable mass complained about

    // The object's pose as it read after the last sync, and the one before (interpolation).
    Vec3 lastPos;
    Quat lastRot;
    uint32_t seenPose = 0;
    bool poseSeen = false;  // lastPos and lastRot are the object's pose at seenPose
    Vec3 prevPos;
    Quat prevRot;
    bool kinematicMoved = false;
    Vec3 kinematicPos;
    Quat kinematicRot;

    Vec3 preStepVelocity;
    Vec3 supportSum;
    int supportCount = 0;
    Vec3 support;
    bool boundsAsleep = false;  // its bounds were set after it fell asleep
    // Asleep since before the last step with nothing left to do: the steps pass it by until it
    // wakes or code changes it (WorldImpl::stillResting).
    bool resting = false;
    bool motionKnown = false;     // motion.pose was worked out from kinematicPos and kinematicRot
    bool kinematicPosed = false;  // the object was last set to kinematicPos and kinematicRot
};

/// A collider with a collision object of its own, as the per-step look for moved scenery reads
/// it: side by side in one list, so that the look touches little more than each object's pose
/// number.
struct OwnEntry {
    const SceneObject* object = nullptr;
    uint32_t seenPose = 0;
    ColliderSlot* slot = nullptr;
};

/// A contact or trigger entry that began, waiting to be told.
struct PendingEvent {
    Ref<Collider> a, b;
    Ref<Body> bodyA, bodyB;
    bool trigger = false;
    std::vector<ContactPoint> points;  // as seen from a
    Vec3 velocityA, velocityB;
};

/// Bullet's world, but bounds are worked out again only for what may have moved: fixed scenery
/// gets its bounds when it joins and each time the engine moves it, a sleeping body once when it
/// falls asleep (without the sweep of its last motion) and when a part of it turns
/// (syncBeforeStep, syncAfterStep).
///
/// The per-step loops over collision objects (bounds, kinematic motion) walk only the objects
/// that are not fixed, kept in the world's own order: the order bounds are updated in shapes the
/// broadphase, and with it the order of pairs and the course of play. The list is made again
/// whenever an object joins or leaves.
class GameDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* o) override;

  private:
    /// The objects that may move (dynamic and kinematic bodies, triggers riding on bodies).
    const std::vector<btCollisionObject*>& movers();
    std::vector<btCollisionObject*> movers_;
    bool moversStale_ = true;
};

class OverlapFilter : public btOverlapFilterCallback {
  public:
    explicit OverlapFilter(WorldImpl& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

  private:
    WorldImpl& world_;
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    GameDynamicsWorld world;
    OverlapFilter filter;

    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<ColliderSlot*> joining;
    std::vector<ColliderSlot*> arriving;  // the joining colliders being built by flush()
    std::unordered_map<const SceneObject*, BodySlot*, std::hash<const SceneObject*>,
                       std::equal_to<const SceneObject*>,
                       BlockAllocator<std::pair<const SceneObject* const, BodySlot*>>>
        bodyByObject;
    std::unordered_set<uint64_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       BlockAllocator<uint64_t>>
        ignored;
    // The pairs touching after the last step and during this one (values unused), and the
    // event of each pair that began touching; all keep their storage from step to step. Pairs
    // of manifolds the step passed by (both sides fixed or resting) are kept apart: `still`
    // lists those manifolds as of the last step and `stillTouching` their pairs, which stand
    // while the list stays the same, so a quiet step reads no contact point again.
    PairTable touching;
    PairTable touchingNow;
    PairTable stillTouching;
    std::vector<const btPersistentManifold*> still;
    std::vector<const btPersistentManifold*> stillNow;
    PairTable eventOfPair;
    std::vector<PendingEvent> events;
    std::vector<PendingEvent> telling;  // the events being told, while new ones may be noted
    // Storage kept from step to step for telling: point lists of told events, the contact
    // handed to callbacks, and the components of the object being told.
    std::vector<std::vector<ContactPoint>> sparePoints;
    static constexpr size_t kEventRoom = 64;  // events a step, before the lists grow
    static constexpr size_t kPointRoom = 8;   // points an event, before its list grows
    Contact told;
    std::vector<std::pair<Component*, LifeWatch>> tellList;
    uint32_t nextId = 1;
    uint64_t sceneryVersion = 0;  // see PhysicsWorld::sceneryVersion
    // The engine whose input step builds what joined, and its hook there.
    Engine* frameEngine = nullptr;
    int frameHook = 0;
    bool anyDirty = false;
    float lastStep = 0.02f;
    // The colliders with their own collision object, in the order of `colliders`; made again
    // when one gains or loses its object.
    std::vector<OwnEntry> owned;
    bool ownedStale = true;
    // The pose changes of the objects in `owned`, counted by the objects themselves, and the
    // count at the last look.
    uint32_t ownedMoves = 0;
    uint32_t ownedMovesSeen = 0;

    // Membership (world_members.cpp).
    void addBody(Body& b);
    void removeBody(Body& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    BodySlot* findOwner(const ColliderSlot& s) const;
    void reassign(ColliderSlot& s, BodySlot* to);
    void makeOwnObject(ColliderSlot& s);
    void dropOwnObject(ColliderSlot& s);
    /// Builds what joined or changed since the last step: shapes, then rigid bodies. Called only
    /// at the frame's input step and at the start of a physics step.
    void flush();
    /// Has the running engine's input step call flush() every frame (once per engine).
    void hookIntoFrame();
    void build(ColliderSlot& s);
    void rebuild(BodySlot& b);
    void dropRigidBody(BodySlot& b);
    void applySettings(BodySlot& b, bool force);
    /// The body's fields are as last given to its rigid body (applySettings would change nothing).
    bool settingsCurrent(const BodySlot& b) const;
    /// A resting body that nothing woke, moved, pushed or changed since the last step.
    bool stillResting(const BodySlot& b) const;
    /// Sets `resting`, and the same mark on the rigid body (kRestingMark), which lets the
    /// contact scan judge a manifold from its two collision objects alone.
    static void setResting(BodySlot& b, bool on) {
        b.resting = on;
        if (b.rb) b.rb->setUserIndex2(on ? kRestingMark : 0);
    }
    static constexpr int kRestingMark = 1;
    /// A kinematic body without turning parts, held where Bullet has it and not moved by code:
    /// its step hands Bullet nothing new.
    bool heldStill(const BodySlot& b) const;
    void refreshOwned();
    /// Wakes the sleeping bodies whose bounds meet `o`'s: what rested on or against it must
    /// look again when it leaves or is moved (world_wake.cpp).
    void wakeAround(const btCollisionObject& o);

    // Poses around the step (world_sync.cpp).
    void syncBeforeStep();
    void syncAfterStep();
    void teleport(BodySlot& b, Vec3 p, Quat q);
    btTransform colliderFrame(const ColliderSlot& s) const;
    btTransform poseInBody(const ColliderSlot& s, const BodySlot& b) const;

    // Contacts (world_contacts.cpp).
    void scanContacts();
    /// Notes the touching pairs of a manifold the step passed by.
    void noteStillPairs(const btPersistentManifold& m, PairTable& into) const;
    void dispatch();

    // Queries (world_queries.cpp).
    bool rayCast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                 const RayOptions& options);
    void ignore(ColliderSlot& a, ColliderSlot& b, bool on);
    bool isIgnored(const ColliderSlot& a, const ColliderSlot& b) const;

    static ColliderSlot* slotOf(const Collider& c) { return c.slot_; }
    static BodySlot* slotOf(const Body& b) { return b.slot_; }
    static uint64_t pairKey(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
    }
};

// The friction the body's contacts use: the override, else its first collider's.
inline float frictionOf(const BodySlot& b) {
    const Body& body = *b.body;
    return body.frictionOverride() >= 0
               ? body.frictionOverride()
               : (b.solids.empty() ? 0.6f : b.solids[0]->collider->friction);
}

inline bool WorldImpl::settingsCurrent(const BodySlot& b) const {
    const Body& body = *b.body;
    // The same comparisons applySettings makes, so that a change it would act on is never
    // passed by (a field that is not a number never compares equal, as there).
    return body.isKinematic == b.kinematic && body.useGravity == b.gravity &&
           body.mass == b.massField && body.freezeRotation == b.freeze && body.drag == b.drag &&
           body.angularDrag == b.angularDrag && frictionOf(b) == b.friction;
}

inline bool WorldImpl::stillResting(const BodySlot& b) const {
    const Body& body = *b.body;
    // Exactly zero: a push too small to act on is still cleared by a walked step.
    auto none = [](Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; };
    return !b.rb->isActive() && b.object->poseVersion() == b.seenPose && !body.hasMovePosition_ &&
           !body.hasMoveRotation_ && none(body.force_) && none(body.torque_) && settingsCurrent(b);
}

/// Colliders on parts of the body that may turn (a turret), looked at every step.
bool hasParts(const BodySlot& b);

inline bool WorldImpl::heldStill(const BodySlot& b) const {
    const Body& body = *b.body;
    // The pose the walk would hand Bullet is the one it has: the object's, untouched since the
    // last step read it, and no move asked for. Turning to dynamic goes the long way (rebuild).
    return b.kinematic && body.isKinematic && b.rb && b.motionKnown && !body.hasMovePosition_ &&
           !body.hasMoveRotation_ && b.poseSeen && b.object->poseVersion() == b.seenPose &&
           samePose(b.lastPos, b.lastRot, b.kinematicPos, b.kinematicRot) && !hasParts(b);
}

/// "BoxCollider on /Tank/Hull", for messages.
std::string describe(const Component& c);
/// Body mass as used by the simulation: the field when it is usable, else 1.
float usableMass(const Body& b);

}  // namespace iron::physics_detail
