// Contacts and trigger entries: found after each step by comparing touching pairs, then told.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron::physics_detail {

namespace {

// Contacts whose normal points at least this much upward hold a body up.
constexpr float kSupportMinUp = 0.2f;

void addSupport(BodySlot* b, Vec3 n) {
    if (!b || n.y < kSupportMinUp) return;
    b->supportSum += n;
    ++b->supportCount;
}

Ref<Body> bodyRef(const ColliderSlot& s) {
    return s.owner ? Ref<Body>(s.owner->body) : Ref<Body>();
}

using TellList = std::vector<std::pair<Component*, LifeWatch>>;

// `list` is the world's own, kept from call to call (telling never nests).
template <class Call>
void tellObject(SceneObject& o, TellList& list, const Call& call) {
    if (o.isRemoved()) return;
    // A callback may add or remove components; each is checked before it is called.
    list.clear();
    for (const auto& c : o.components()) list.emplace_back(c.get(), c->life());
    for (auto& [c, watch] : list)
        if (!watch.expired() && c->isActive()) call(*c);
    list.clear();
}

// The object that owns `own`'s body, then the collider's own object when that differs.
template <class Call>
void tellSide(Collider& own, Body* ownBody, TellList& list, const Call& call) {
    SceneObject& root = ownBody ? ownBody->object() : own.object();
    tellObject(root, list, call);
    if (&own.object() != &root) tellObject(own.object(), list, call);
}

// Everything the event names is still there (a callback may have removed some of it).
bool intact(const PendingEvent& e) {
    if (!e.a || !e.b) return false;
    if (!e.bodyA.isUnset() && !e.bodyA) return false;
    if (!e.bodyB.isUnset() && !e.bodyB) return false;
    return true;
}

// A side that Bullet's step left alone: fixed scenery (which counts as asleep), or a body that
// was resting, and so skipped, since before the step and is still asleep. A pair of two such
// is not looked at by the step.
bool unchanged(const btCollisionObject& o, const BtOwner& info) {
    if (o.isActive()) return false;
    // A resting body's rigid body carries the mark; its triggers' own objects do not.
    if (o.isStaticObject() || o.getUserIndex2() == WorldImpl::kRestingMark) return true;
    return info.body && info.body->resting;
}

}  // namespace

void WorldImpl::noteStillPairs(const btPersistentManifold& m, PairTable& into) const {
    auto* ia = static_cast<const BtOwner*>(m.getBody0()->getUserPointer());
    auto* ib = static_cast<const BtOwner*>(m.getBody1()->getUserPointer());
    const int points = m.getNumContacts();
    const btScalar limit = m.getContactBreakingThreshold();
    if (ia->sole && ib->sole) {
        // One pair whatever the points: it touches when any of them does.
        if (ia->sole == ib->sole) return;
        for (int j = 0; j < points; ++j)
            if (m.getContactPoint(j).getDistance() <= limit) {
                into.insert(pairKey(ia->sole->id, ib->sole->id));
                return;
            }
        return;
    }
    const ColliderSlot* runA = nullptr;
    const ColliderSlot* runB = nullptr;
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        if (pt.getDistance() > limit) continue;
        ColliderSlot* ca = ia->colliderAt(pt.m_index0);
        ColliderSlot* cb = ib->colliderAt(pt.m_index1);
        if (!ca || !cb || ca == cb || (ca == runA && cb == runB)) continue;
        runA = ca;
        runB = cb;
        into.insert(pairKey(ca->id, cb->id));
    }
}

void WorldImpl::scanContacts() {
    touchingNow.clear();
    eventOfPair.clear();
    events.clear();
    int count = dispatcher.getNumManifolds();
    // Both lists keep room for twice the manifolds there are, so a steady step allocates
    // nothing: they grow while the level loads or a fight heats up.
    if (stillNow.capacity() < size_t(count)) {
        const size_t room = std::max(size_t(count) * 2, size_t(256));
        stillNow.reserve(room);
        still.reserve(room);
    }
    bool stillSame = true;  // the manifolds passed by so far are the first `kept` of `still`
    size_t kept = 0;
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        auto* ia = static_cast<const BtOwner*>(m->getBody0()->getUserPointer());
        auto* ib = static_cast<const BtOwner*>(m->getBody1()->getUserPointer());
        if (!ia || !ib) continue;
        if (unchanged(*m->getBody0(), *ia) && unchanged(*m->getBody1(), *ib)) {
            // Bullet passed this pair by: its points are those of the last step, and neither
            // side is awake to be held up. It only goes on touching; its pairs are read again
            // below only when the manifolds passed by are not those of the last step.
            // Compared with the last step's list as it is read; copied only once it differs.
            if (stillSame && kept < still.size() && still[kept] == m) {
                ++kept;
                continue;
            }
            if (stillSame) {
                stillSame = false;
                stillNow.assign(still.begin(), still.begin() + std::ptrdiff_t(kept));
            }
            stillNow.push_back(m);
            continue;
        }
        bool solid = m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse();
        // Only bodies that are awake (or kinematic) after the step have their support worked
        // out: a sleeping one keeps the ground it had (syncAfterStep).
        BodySlot* holdsA = solid && ia->body && (ia->body->kinematic || m->getBody0()->isActive())
                               ? ia->body
                               : nullptr;
        BodySlot* holdsB = solid && ib->body && (ib->body->kinematic || m->getBody1()->isActive())
                               ? ib->body
                               : nullptr;
        // The points of one pair mostly come one after another: the pair's tables are looked
        // at once for each run of them.
        const ColliderSlot* runA = nullptr;
        const ColliderSlot* runB = nullptr;
        PendingEvent* runEvent = nullptr;
        // Swept-collision manifolds hold points still far ahead; only touching points count.
        btScalar limit = m->getContactBreakingThreshold();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            ColliderSlot* ca = ia->colliderAt(pt.m_index0);
            ColliderSlot* cb = ib->colliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Vec3 normalOnB = fromBt(pt.m_normalWorldOnB);  // from b toward a
            addSupport(holdsA, normalOnB);
            addSupport(holdsB, -normalOnB);
            if (ca != runA || cb != runB) {
                runA = ca;
                runB = cb;
                uint64_t key = pairKey(ca->id, cb->id);
                // Touching at the last step, whether the step looked at it or passed it by.
                if (touchingNow.insert(key).second && !touching.contains(key) &&
                    !stillTouching.contains(key)) {
                    PendingEvent e;
                    e.a = Ref<Collider>(ca->collider);
                    e.b = Ref<Collider>(cb->collider);
                    e.bodyA = bodyRef(*ca);
                    e.bodyB = bodyRef(*cb);
                    e.trigger = ca->trigger || cb->trigger;
                    e.velocityA = ca->owner ? ca->owner->preStepVelocity : Vec3();
                    e.velocityB = cb->owner ? cb->owner->preStepVelocity : Vec3();
                    if (!sparePoints.empty()) {
                        e.points = std::move(sparePoints.back());
                        sparePoints.pop_back();
                    }
                    eventOfPair.insert(key, uint32_t(events.size()));
                    events.push_back(std::move(e));
                }
                const uint32_t* index = eventOfPair.find(key);
                runEvent = index ? &events[*index] : nullptr;
            }
            if (!runEvent || runEvent->trigger) continue;
            Vec3 mid = (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f;
            bool aFirst = runEvent->a.get() == ca->collider;
            runEvent->points.push_back(ContactPoint{mid, aFirst ? normalOnB : -normalOnB});
        }
    }
    touching.swap(touchingNow);
    // The same manifolds passed by, in the same order, as at the last step: each has the points
    // it had then, so their pairs are those noted then. Otherwise one joined (a pair fell
    // asleep), woke or went away (and its pairs with it): the pairs are read again.
    if (stillSame && kept < still.size())
        stillNow.assign(still.begin(), still.begin() + std::ptrdiff_t(kept));
    if (!stillSame || kept < still.size()) {
        stillTouching.clear();
        for (const btPersistentManifold* m : stillNow) noteStillPairs(*m, stillTouching);
        still.swap(stillNow);
    }
}

void WorldImpl::dispatch() {
    // Most steps begin nothing (eventOfPair holds only the pairs of events).
    if (events.empty()) return;
    // Told from a second list, so that both keep their storage from step to step.
    std::vector<PendingEvent>& pending = telling;
    pending.swap(events);
    events.clear();
    eventOfPair.clear();
    for (const PendingEvent& e : pending) {
        for (int side = 0; side < 2; ++side) {
            if (!intact(e)) break;
            Collider& own = side == 0 ? *e.a.get() : *e.b.get();
            Collider& other = side == 0 ? *e.b.get() : *e.a.get();
            Body* ownBody = side == 0 ? e.bodyA.get() : e.bodyB.get();
            Body* otherBody = side == 0 ? e.bodyB.get() : e.bodyA.get();
            SceneObject* otherObject = otherBody ? &otherBody->object() : &other.object();
            if (e.trigger) {
                TriggerEntry t{&other, otherBody, otherObject, &own};
                tellSide(own, ownBody, tellList, [&](Component& c) {
                    runGuarded(c, "onTriggerEntry", [&] { c.onTriggerEntry(t); });
                });
            } else {
                Contact& contact = told;  // its point list keeps its storage
                contact.otherCollider = &other;
                contact.otherBody = otherBody;
                contact.otherObject = otherObject;
                contact.ownCollider = &own;
                contact.points.assign(e.points.begin(), e.points.end());
                if (side == 1)
                    for (auto& p : contact.points) p.normal = -p.normal;
                contact.relativeVelocity =
                    side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                tellSide(own, ownBody, tellList, [&](Component& c) {
                    runGuarded(c, "onContact", [&] { c.onContact(contact); });
                });
            }
        }
    }
    for (PendingEvent& e : pending) {
        e.points.clear();
        sparePoints.push_back(std::move(e.points));
    }
    pending.clear();
}

}  // namespace iron::physics_detail
