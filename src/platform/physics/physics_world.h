// PhysicsWorld: a scene's physics, stepped by the frame loop; ray casts and collision ignoring.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/engine/scene.h"

namespace iron {

class Body;
class Collider;
namespace physics_detail {
struct WorldImpl;
}

/// The closest thing a ray met.
struct RayHit {
    Vec3 point;
    /// The surface normal at the point, facing the ray's origin side.
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the collider moves with, or null.
    Body* body = nullptr;
    /// The object owning that body, or the collider's own object when it has none.
    SceneObject* object = nullptr;
};

struct RayOptions {
    /// Trigger volumes stop the ray only when this is set.
    bool hitTriggers = false;
    /// Colliders of this object and its descendants are passed through (a shooter's own hull).
    const SceneObject* ignore = nullptr;
    /// Colliders that move with a body are passed through unless this is set: without it the
    /// ray sees only the scenery.
    bool hitBodies = true;
};

/// One per scene, made on first use by `scene.service<PhysicsWorld>()` (bodies and colliders
/// do that when they join). The frame loop steps it every physics tick, after every
/// component's onPhysicsTick, then calls dispatchContacts().
///
/// The world changes only at fixed points of the frame: what joined (or changed its colliders)
/// is built once a frame at the input step, before any first frame, and again at the start of
/// every physics step; moved objects are read at the step. Between those points queries (rays,
/// sphere casts, the scenery list) see the world as it was built and never change it, so
/// whether a component casts its ray or skips it cannot change a battle. A collider leaves at
/// once.
class PhysicsWorld : public SceneService, public PhysicsStepper {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Pushes moved objects and kinematic bodies to the simulation, advances it by `dt`,
    /// writes the dynamic bodies' poses back to their objects and notes contacts that began.
    void step(float dt) override;
    /// Calls onContact / onTriggerEntry on every component of both objects of each contact
    /// or trigger entry that began in the last step, once per entry.
    void dispatchContacts() override;

    /// Casts a ray from `origin` along `direction` up to `maxDistance`; true with the closest
    /// hit in `hit`. Rays starting inside a shape do not hit that shape.
    bool rayCast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                 const RayOptions& options = {});

    /// Counts changes of the scenery (solid colliders that move with no body): one joined,
    /// left, or moved. Equal counts mean the scenery is as it was.
    uint64_t sceneryVersion() const;
    /// Calls `fn` with every scenery collider and its world bounds, once for each of its parts
    /// (a box list's boxes), always in the same order.
    void forEachScenery(const std::function<void(const Collider&, Vec3 low, Vec3 high)>& fn);

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    /// How far the time now lies between the last physics step and the next, 0 to 1.
    float interpolationAlpha() const;

    Scene& scene() const { return scene_; }
    physics_detail::WorldImpl& impl() { return *impl_; }

  private:
    Scene& scene_;
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

namespace physics {

/// Ray cast in the scene's physics world; false when the scene has none.
bool rayCast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
             const RayOptions& options = {});
/// Makes two colliders pass through each other (or touch again with `ignore` false). It lasts
/// while both stay in the world; a collider that leaves and rejoins collides again.
void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
/// Both colliders are in the world and ignore each other.
bool isIgnoringCollision(const Collider& a, const Collider& b);

}  // namespace physics
}  // namespace iron
