// Waking sleeping bodies around a collision object that leaves the world or is moved by code.
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

namespace {

// Bounds are widened by this much, so that a body resting on a surface (its bounds touching,
// not overlapping) is found too.
constexpr btScalar kWakeReach = 0.05f;

class WakeSleepers : public btBroadphaseAabbCallback {
  public:
    explicit WakeSleepers(const btCollisionObject* except) : except_(except) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == except_ || o->isStaticOrKinematicObject() || o->isActive()) return true;
        if (btRigidBody::upcast(o)) o->activate(true);
        return true;
    }

  private:
    const btCollisionObject* except_;
};

}  // namespace

void WorldImpl::wakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy || !o.hasContactResponse()) return;
    const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
    WakeSleepers wake(&o);
    broadphase.aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, wake);
}

}  // namespace iron::physics_detail
