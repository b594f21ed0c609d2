// Cost of the engine's physics tick (callbacks, step, contact dispatch) against a bare Bullet step
// of the same world.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "physics/battle_world.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"

namespace iron::bench {
namespace {

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// ---- the world through the engine: components, scene objects, the frame loop

/// Fires the shells again when their time is up and casts the ray casts of a tick.
class Range : public Component {
  public:
    std::vector<Body*> shells;
    std::vector<SceneObject*> tanks;
    Dice dice;
    int tick = 0;
    int hits = 0;
    void onPhysicsTick() override {
        for (size_t i = 0; i < shells.size(); ++i) {
            if ((tick + int(i)) % kShellTicks != 0) continue;
            Vec3 from, dir;
            shellLaunch(dice, from, dir);
            shells[i]->object().setPosition(from);
            shells[i]->setVelocity(dir * kShellSpeed);
        }
        for (int r = 0; r < kRays; ++r) {
            SceneObject& t = *tanks[size_t(r)];
            RayHit hit;
            hits += physics::rayCast(*scene(), t.position() + Vec3(0, 2, 0), t.forward(), 150, hit,
                                     {.hitTriggers = false, .ignore = &t});
        }
        ++tick;
    }
};

struct EngineWorld {
    std::unique_ptr<Engine> engine;
    std::vector<float> heights = groundHeights();

    EngineWorld() {
        registerTracksComponents();
        engine = std::make_unique<Engine>(EngineConfig{FrameTime::kPhysicsStep});
        Scene& s = engine->setScene(std::make_unique<Scene>("Bench"));
        auto& ground = s.createObject("Terrain");
        ground.setPosition({-kGround / 2, 0, -kGround / 2});
        ground.add<TerrainCollider>().setHeights(kGrid, kGrid, heights, {kGround, 1, kGround});
        for (int i = 0; i < kBuildings; ++i) {
            auto& b = s.createObject("Building");
            b.setPosition(buildingAt(i));
            b.add<BoxCollider>().size = {12, 8, 12};
        }
        auto& range = s.createObject("Range").add<Range>();
        for (int i = 0; i < kTanks; ++i) {
            auto& t = s.createObject("Tank");
            t.setPosition(tankStart(i));
            t.add<Body>().mass = 20;
            t.add<BoxCollider>().size = {2, 1, 3};
            auto& d = t.add<TrackDrive>();
            d.throttle = 1;
            d.steering = tankSteering(i);
            range.tanks.push_back(&t);
        }
        for (int i = 0; i < kShells; ++i) {
            auto& o = s.createObject("Shell");
            o.setPosition({0, -500 - float(i), 0});
            auto& b = o.add<Body>();
            b.mass = 0.5f;
            o.add<SphereCollider>().radius = 0.1f;
            range.shells.push_back(&b);
        }
    }
    void tick() { engine->frame(); }  // one frame of one physics step
};

// ---- the same world in bare Bullet, driven the same way

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> heights = groundHeights();
    std::unique_ptr<btHeightfieldTerrainShape> groundShape;
    btBoxShape buildingShape{btVector3(6, 4, 6)};
    btBoxShape hullShape{btVector3(1, 0.5f, 1.5f)};
    btSphereShape shellShape{0.1f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> tanks, shells;
    Dice dice;
    int tickCount = 0;
    int hits = 0;

    BareWorld() {
        world.setGravity(btVector3(0, btScalar(-9.81), 0));
        auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        groundShape = std::make_unique<btHeightfieldTerrainShape>(kGrid, kGrid, heights.data(), *lo,
                                                                  *hi, 1, false);
        groundShape->setLocalScaling(btVector3(kGround / (kGrid - 1), 1, kGround / (kGrid - 1)));
        groundShape->buildAccelerator();
        addStatic(groundShape.get(), {0, (*lo + *hi) * 0.5f, 0});
        for (int i = 0; i < kBuildings; ++i) addStatic(&buildingShape, buildingAt(i));
        for (int i = 0; i < kTanks; ++i) {
            auto& b = tanks.emplace_back(makeBody(&hullShape, 20, tankStart(i)));
            b->setFriction(0);
            b->setCcdMotionThreshold(0.5f);
            b->setCcdSweptSphereRadius(0.4f);
        }
        for (int i = 0; i < kShells; ++i) {
            auto& b = shells.emplace_back(makeBody(&shellShape, 0.5f, {0, -500 - float(i), 0}));
            b->setCcdMotionThreshold(0.1f);
            b->setCcdSweptSphereRadius(0.08f);
        }
    }
    ~BareWorld() {
        for (auto& b : shells) world.removeRigidBody(b.get());
        for (auto& b : tanks) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    void addStatic(btCollisionShape* shape, Vec3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    std::unique_ptr<btRigidBody> makeBody(btCollisionShape* shape, float mass, Vec3 at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(at));
        auto b = std::make_unique<btRigidBody>(info);
        world.addRigidBody(b.get());
        return b;
    }
    void tick() {
        const float dt = FrameTime::kPhysicsStep;
        for (size_t i = 0; i < tanks.size(); ++i) {
            // The drive's own work, with the ground taken as level.
            btRigidBody& b = *tanks[i];
            btVector3 fwd = b.getWorldTransform().getBasis().getColumn(2);
            fwd.setY(0);
            fwd.normalize();
            btVector3 v = b.getLinearVelocity();
            float speed = float(v.dot(fwd));
            speed = math::moveTowards(speed, 12, 6 * dt);
            btVector3 side = v - fwd * speed;
            side.setY(0);
            b.setLinearVelocity(fwd * speed + side * 0.2f + btVector3(0, v.y(), 0));
            btVector3 w = b.getAngularVelocity();
            b.setAngularVelocity(
                btVector3(w.x(), tankSteering(int(i)) * 60 * math::kDegToRad, w.z()));
            b.activate(true);
        }
        for (size_t i = 0; i < shells.size(); ++i) {
            if ((tickCount + int(i)) % kShellTicks != 0) continue;
            Vec3 from, dir;
            shellLaunch(dice, from, dir);
            btRigidBody& b = *shells[i];
            btTransform t(btQuaternion::getIdentity(), bt(from));
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            b.setLinearVelocity(bt(dir * kShellSpeed));
            b.activate(true);
        }
        for (int r = 0; r < kRays; ++r) {
            const btTransform& t = tanks[size_t(r)]->getWorldTransform();
            btVector3 from = t.getOrigin() + btVector3(0, 2, 0);
            btVector3 to = from + t.getBasis().getColumn(2) * 150;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_flags |=
                btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the engine casts
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        world.stepSimulation(dt, 0, dt);
        ++tickCount;
    }
};

struct Result {
    double engineUs = 0, bareUs = 0;
} result;

void PhysicsTick(benchmark::State& state) {
    BareWorld bare;
    EngineWorld eng;
    for (int i = 0; i < 100; ++i) {  // everything lands and gets going
        bare.tick();
        eng.tick();
    }
    using Clock = std::chrono::steady_clock;
    double bareNs = 0, engineNs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        // Alternating keeps both measured under the same conditions.
        auto t0 = Clock::now();
        bare.tick();
        auto t1 = Clock::now();
        eng.tick();
        auto t2 = Clock::now();
        bareNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        engineNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        ++n;
    }
    result.bareUs = bareNs / double(n) / 1000;
    result.engineUs = engineNs / double(n) / 1000;
    state.counters["bare_us"] = result.bareUs;
    state.counters["engine_us"] = result.engineUs;
    state.counters["ratio"] = result.engineUs / result.bareUs;
}
BENCHMARK(PhysicsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& r = iron::bench::result;
    if (r.bareUs > 0)
        std::printf(
            "physics tick: engine %.1f us, bare Bullet %.1f us, ratio %.2f (target at most 1.30)\n",
            r.engineUs, r.bareUs, r.engineUs / r.bareUs);
    return 0;
}
