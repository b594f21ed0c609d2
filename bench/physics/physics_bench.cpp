// Cost of the engine's physics tick against a bare Bullet step: on a flat battle-like world
// built both ways, and on the real battle's world (nested scenery, static colliders), both timed
// side by side in one process.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "common/battle.h"
#include "common/side_by_side.h"
#include "physics/battle_world.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/world_impl.h"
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

void PhysicsTick(benchmark::State& state) {
    BareWorld bare;
    EngineWorld eng;
    for (int i = 0; i < 100; ++i) {  // everything lands and gets going
        bare.tick();
        eng.tick();
    }
    Spread r;
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
        r = timeSideBySide(
            41, 10, [&] { eng.tick(); }, [&] { bare.tick(); }, &engineSeconds, &bareSeconds);
    Targets::shared().ratio("physics tick, flat world, engine vs bare Bullet", r, 1.15);
    Targets::shared().note("physics tick, flat world, engine", engineSeconds / (41 * 10) * 1e6,
                           "us");
}
BENCHMARK(PhysicsTick)->Iterations(1)->Unit(benchmark::kMillisecond);

/// What one clock read adds to a span timed between two of them: the time a read takes, from
/// runs of back-to-back reads (an average, as the clock ticks coarser than a read), the least of
/// five runs so that an interruption does not count.
double clockReadCost() {
    constexpr int kReads = 20000;
    double least = 1;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(Clock::now());
        least = std::min(least, secondsSince(start) / kReads);
    }
    return least;
}

/// Times the parts of the physics world's step in a running battle: Bullet's own step, and
/// all the engine does around it (poses in and out, contacts, and telling them, which the frame
/// loop asks for right after the step). The same sequence as PhysicsWorld::step, so the battle
/// plays exactly as it would. Four clock reads a step: the engine's side is timed from the
/// step's start to Bullet's and from Bullet's end to the end of the telling, Bullet's from its
/// start to its end. Each span carries the cost of one clock read (some 30 ns on a virtual
/// machine, as much as a quiet step's own work), so the engine's two spans would count twice
/// what Bullet's one does: that cost is taken off each span.
class SplitStepper : public PhysicsStepper {
  public:
    explicit SplitStepper(PhysicsWorld& world) : world_(world), readCost_(clockReadCost()) {}
    void step(float dt) override {
        physics_detail::WorldImpl& w = world_.impl();
        auto t0 = Clock::now();
        w.lastStep = dt;
        w.syncBeforeStep();
        auto t1 = Clock::now();
        w.world.stepSimulation(dt, 0, dt);
        afterBullet_ = Clock::now();
        w.scanContacts();
        w.syncAfterStep();
        bullet += std::chrono::duration<double>(afterBullet_ - t1).count() - readCost_;
        around += std::chrono::duration<double>(t1 - t0).count() - readCost_;
    }
    void dispatchContacts() override {
        world_.dispatchContacts();
        around += secondsSince(afterBullet_) - readCost_;
    }
    double readCost() const { return readCost_; }
    double bullet = 0, around = 0;

  private:
    PhysicsWorld& world_;
    Clock::time_point afterBullet_;
    double readCost_;
};

void BattleWorldTick(benchmark::State& state) {
    Battle battle(false);
    PhysicsWorld* world = battle.loaded() ? battle.scene().findService<PhysicsWorld>() : nullptr;
    if (!world) {
        state.SkipWithError("the battle did not load");
        return;
    }
    SplitStepper split(*world);
    battle.scene().setPhysicsStepper(&split);
    std::vector<double> ratios;
    double bullet = 0, around = 0;
    int ticks = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 60 * 60 && battle.frame(); ++frame) {
            if (frame < 120) {  // everything lands and gets going
                split.bullet = split.around = 0;
                continue;
            }
            if (frame % 30 == 29) {
                ratios.push_back((split.bullet + split.around) / split.bullet);
                bullet += split.bullet;
                around += split.around;
                ticks += 25;
                split.bullet = split.around = 0;
            }
        }
    }
    if (battle.engine().scene() == &battle.scene()) battle.scene().setPhysicsStepper(world);
    Targets::shared().ratio("physics tick, densest battle's world, engine vs bare Bullet",
                            spreadOf(ratios), 1.15);
    Targets::shared().note("physics tick, densest battle's world, Bullet's step",
                           bullet / ticks * 1e6, "us");
    Targets::shared().note("physics tick, densest battle's world, engine around it",
                           around / ticks * 1e6, "us");
    Targets::shared().note("physics tick, densest battle's world, one clock read (taken off)",
                           split.readCost() * 1e9, "ns");
}
BENCHMARK(BattleWorldTick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron::bench

int main(int argc, char** argv) {
    return iron::bench::runWithTargets(argc, argv);
}
