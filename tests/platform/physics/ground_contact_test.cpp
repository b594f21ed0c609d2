// The ground contact: shapes resting, landing, leaving the grid and striking it, and its surface
// and contacts set against Bullet's own triangle tests.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "physics_fixture.h"
#include "platform/core/math.h"
#include "platform/physics/ground_contact.h"

namespace iron {
namespace {

using test::PhysicsTest;

// A grid of 26 x 26 heights over 100 m (4 m cells) from (-50, 0, -50), rising along +X at
// `slopeDegrees`: every triangle lies in the same plane, so where things rest is known exactly.
TerrainCollider& slope(test::Harness& h, float slopeDegrees) {
    auto& ground = h.make("Terrain");
    ground.setPosition({-50, 0, -50});
    auto& t = ground.add<TerrainCollider>();
    const int n = 26;
    float rise = std::tan(slopeDegrees * math::kDegToRad) * 4;
    std::vector<float> heights;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) heights.push_back(float(c) * rise);
    t.setHeights(n, n, heights, {100, 1, 100});
    return t;
}

// How far `p` is above the sloping plane, measured along its normal.
float aboveSlope(Vec3 p, float slopeDegrees) {
    float a = slopeDegrees * math::kDegToRad;
    return (p.y - std::tan(a) * (p.x + 50)) * std::cos(a);
}

enum class Shape { Ball, CapsuleAcross, CapsuleUphill, Box, Tank };

struct Resting {
    const char* name;
    Shape shape;
    float slopeDegrees;
    float drop;      // how far above its resting place it starts
    float expected;  // how far its object's origin rests above the ground
};

void PrintTo(const Resting& r, std::ostream* os) {
    *os << r.name;
}

class RestingTest : public PhysicsTest, public ::testing::WithParamInterface<Resting> {
  protected:
    SceneObject& make(Shape shape, Vec3 at) {
        auto& o = h.make("Thing");
        o.setPosition(at);
        auto& body = o.add<Body>();
        switch (shape) {
            case Shape::Ball:
                o.add<SphereCollider>().radius = 0.5f;
                body.freezeRotation = true;  // it would roll down the slope
                break;
            case Shape::CapsuleAcross:
            case Shape::CapsuleUphill: {
                auto& c = o.add<CapsuleCollider>();
                c.radius = 0.4f;
                c.height = 4;
                c.direction = shape == Shape::CapsuleAcross ? 2 : 0;
                body.freezeRotation = shape == Shape::CapsuleAcross;  // it would roll
                break;
            }
            case Shape::Box:
                o.add<BoxCollider>().size = {2, 1, 3};
                break;
            case Shape::Tank: {
                // Two tracks under a hull box lifted off the ground; the origin at the tracks'
                // bottom.
                body.mass = 30;
                auto& hull = o.add<BoxCollider>();
                hull.size = {3, 1, 5};
                hull.center = {0, 1.2f, 0};
                for (float x : {-1.2f, 1.2f}) {
                    auto& track = o.add<CapsuleCollider>();
                    track.radius = 0.5f;
                    track.height = 5.5f;
                    track.direction = 2;
                    track.center = {x, 0.5f, 0};
                }
                break;
            }
        }
        return o;
    }
};

TEST_P(RestingTest, ComesToRestOnTheGround) {
    const Resting& r = GetParam();
    slope(h, r.slopeDegrees);
    float a = r.slopeDegrees * math::kDegToRad;
    Vec3 start(3, std::tan(a) * 53 + (r.expected + r.drop) / std::cos(a), 7);
    SceneObject& thing = make(r.shape, start);
    h.stepSeconds(5);  // a long drop onto the slope may slide a while
    Vec3 settled = thing.position();
    h.stepSeconds(1);
    Vec3 p = thing.position();
    EXPECT_NEAR(aboveSlope(p, r.slopeDegrees), r.expected, 0.03f) << p;
    EXPECT_LT(distance(p, settled), 0.05f) << "still moving: " << settled << " then " << p;
    EXPECT_LT(thing.get<Body>()->velocity().length(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingTest,
    ::testing::Values(Resting{"BallOnFlat", Shape::Ball, 0, 0.3f, 0.5f},
                      Resting{"BallOnSlope", Shape::Ball, 12, 0.3f, 0.5f},
                      Resting{"BallDroppedFromHigh", Shape::Ball, 12, 6, 0.5f},
                      Resting{"CapsuleOnFlat", Shape::CapsuleAcross, 0, 0.3f, 0.4f},
                      Resting{"CapsuleAcrossSlope", Shape::CapsuleAcross, 12, 0.3f, 0.4f},
                      Resting{"CapsuleUpSlope", Shape::CapsuleUphill, 12, 0.3f, 0.4f},
                      Resting{"CapsuleDroppedFromHigh", Shape::CapsuleUphill, 12, 6, 0.4f},
                      Resting{"BoxOnFlat", Shape::Box, 0, 0.3f, 0.5f},
                      Resting{"BoxOnSlope", Shape::Box, 12, 0.3f, 0.5f},
                      Resting{"BoxDroppedFromHigh", Shape::Box, 12, 6, 0.5f},
                      Resting{"TankOnFlat", Shape::Tank, 0, 0.3f, 0},
                      Resting{"TankOnSteepestSlope", Shape::Tank, 17, 0.3f, 0},
                      Resting{"TankDroppedFromHigh", Shape::Tank, 17, 4, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, ABoxRestsOnAPeakUnderItsFloor) {
    // Flat ground with one vertex raised, well inside a wide box's floor and far from its edges.
    TerrainCollider& t = slope(h, 0);
    std::vector<float> heights = t.heights;
    heights[size_t(12 * t.columns + 12)] = 0.6f;  // at (-2, -2)
    t.setHeights(t.columns, t.rows, heights, t.size);
    SceneObject& box = crate("Box", {-2, 1.5f, -2}, {3.6f, 1, 3.6f});
    box.get<Body>()->freezeRotation = true;
    h.stepSeconds(2);
    EXPECT_NEAR(box.position().y, 0.6f + 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ThingsBeyondTheGridsEdgeFall) {
    slope(h, 0);
    SceneObject& beyond = ball("Beyond", {52, 1, 0});  // the grid ends at x = 50
    SceneObject& onEdge = ball("OnEdge", {49.4f, 1, 0});
    SceneObject& box = crate("Box", {0, 1, -52}, {1, 1, 1});
    h.stepSeconds(2);
    EXPECT_LT(beyond.position().y, -10);
    EXPECT_LT(box.position().y, -10);
    EXPECT_NEAR(onEdge.position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, AShellStrikesTheGround) {
    slope(h, 8);
    auto& shell = h.make("Shell");
    shell.setPosition({0, 30, 0});
    auto& body = shell.add<Body>();
    body.mass = 0.5f;
    body.useGravity = false;
    shell.add<SphereCollider>().radius = 0.22f;
    auto& probe = shell.add<test::Probe>();
    h.step();
    // Steeply down and fast: more than its own size each step.
    body.setVelocity(Vec3(1, -2, 0.5f).normalized() * 170.0f);
    float lowest = 1e9f;
    for (int i = 0; i < 20 && probe.contacts.empty(); ++i) {
        h.step();
        lowest = std::min(lowest, aboveSlope(shell.position(), 8));
    }
    ASSERT_FALSE(probe.contacts.empty()) << "no contact; the shell is at " << shell.position();
    EXPECT_EQ(probe.contacts.front().otherObject->name(), "Terrain");
    EXPECT_GT(lowest, 0.22f - 0.1f) << "the shell went into the ground";
}

// A bare Bullet grid, made the way the game makes its ground, with the cells cut straight,
// flipped or in a diamond pattern.
struct BareGrid {
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> shape;

    explicit BareGrid(int cut) {
        const int n = 17;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                heights.push_back(2.5f * std::sin(float(c) * 0.7f) * std::cos(float(r) * 0.5f) +
                                  0.3f * float((r * 7 + c * 3) % 5));
        auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        shape = std::make_unique<btHeightfieldTerrainShape>(n, n, heights.data(), *lo, *hi, 1,
                                                            cut == 1);
        if (cut == 2) shape->setUseDiamondSubdivision(true);
        shape->setLocalScaling(btVector3(4, 1, 4));
    }
};

// Grids the vertex reads are set against Bullet's own: the cuts above, one shaped like a level's
// ground (uneven cells, heights all above zero and scaled, a size that does not divide evenly),
// and heights stored as whole numbers, which are read through Bullet.
struct VertexCase {
    const char* name;
    int columns, rows;
    btVector3 scaling;
    PHY_ScalarType type;
    int cut;  // as for `BareGrid`
};

void PrintTo(const VertexCase& c, std::ostream* os) {
    *os << c.name;
}

class GridVertexTest : public ::testing::TestWithParam<VertexCase> {};

TEST_P(GridVertexTest, ReadsEveryVertexToTheBitAsBulletDoes) {
    const VertexCase& c = GetParam();
    std::vector<float> floats;
    std::vector<short> shorts;
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.columns; ++col) {
            floats.push_back(0.37f +
                             3.1f * std::sin(float(col) * 0.61f + float(r) * 0.23f) *
                                 std::sin(float(r) * 0.41f) +
                             3.2f);
            shorts.push_back(short((r * 37 + col * 11) % 200 - 60));
        }
    auto [lo, hi] = std::minmax_element(floats.begin(), floats.end());
    std::unique_ptr<btHeightfieldTerrainShape> shape;
    if (c.type == PHY_FLOAT)
        shape = std::make_unique<btHeightfieldTerrainShape>(c.columns, c.rows, floats.data(), *lo,
                                                            *hi, 1, c.cut == 1);
    else
        shape = std::make_unique<btHeightfieldTerrainShape>(c.columns, c.rows, shorts.data(),
                                                            btScalar(0.05), btScalar(-3),
                                                            btScalar(7), 1, PHY_SHORT, c.cut == 1);
    if (c.cut == 2) shape->setUseDiamondSubdivision(true);
    shape->setLocalScaling(c.scaling);
    auto bits = [](btScalar v) { return std::bit_cast<uint32_t>(v); };
    for (int z = 0; z < c.rows; ++z)
        for (int x = 0; x < c.columns; ++x) {
            btVector3 bullet;
            shape->getVertex(x, z, bullet);
            btVector3 ours = physics_detail::gridVertex(*shape, x, z);
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(bits(ours[k]), bits(bullet[k]))
                    << "vertex (" << x << ", " << z << ") axis " << k << ": " << ours[k]
                    << " against Bullet's " << bullet[k];
        }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GridVertexTest,
    ::testing::Values(VertexCase{"Straight", 17, 17, btVector3(4, 1, 4), PHY_FLOAT, 0},
                      VertexCase{"Flipped", 17, 17, btVector3(4, 1, 4), PHY_FLOAT, 1},
                      VertexCase{"Diamond", 17, 17, btVector3(4, 1, 4), PHY_FLOAT, 2},
                      VertexCase{"LikeALevel", 81, 53, btVector3(320.0f / 80, 1.3f, 211.0f / 52),
                                 PHY_FLOAT, 0},
                      VertexCase{"WholeNumbers", 12, 9, btVector3(2.5f, 1, 3), PHY_SHORT, 0}),
    [](const auto& param) { return std::string(param.param.name); });

class GroundUnderTest : public ::testing::TestWithParam<int> {};

TEST_P(GroundUnderTest, IsTheSurfaceBulletsRaysMeet) {
    BareGrid grid(GetParam());
    btCollisionObject ground;
    ground.setCollisionShape(grid.shape.get());
    for (float x = -31.43f; x < 32; x += 1.37f)
        for (float z = -31.71f; z < 32; z += 1.73f) {
            // On the lines between triangles the two sides tilt differently: left out.
            float u = std::fmod(x + 32, 4) / 4, v = std::fmod(z + 32, 4) / 4;
            if (std::fabs(u + v - 1) < 0.01f || std::fabs(u - v) < 0.01f) continue;
            btVector3 from(x, 50, z), to(x, -50, z);
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &ground,
                                            grid.shape.get(), ground.getWorldTransform(), hit);
            ASSERT_TRUE(hit.hasHit()) << x << ", " << z;
            physics_detail::GroundPoint g = physics_detail::groundUnder(*grid.shape, x, z);
            EXPECT_TRUE(g.inside);
            EXPECT_NEAR(g.surface.y(), hit.m_hitPointWorld.y(), 1e-3f) << x << ", " << z;
            EXPECT_GT(g.normal.dot(hit.m_hitNormalWorld), 0.9999f) << x << ", " << z;
        }
    physics_detail::GroundPoint outside = physics_detail::groundUnder(*grid.shape, 40, 0);
    EXPECT_FALSE(outside.inside);
    EXPECT_FLOAT_EQ(outside.surface.x(), 32);
}

INSTANTIATE_TEST_SUITE_P(Cuts, GroundUnderTest, ::testing::Values(0, 1, 2));

// The deepest contact one collision world finds between a shape at a pose and the bare grid.
struct Deepest {
    btScalar depth = 1;
    btVector3 normal{0, 0, 0};
    int points = 0;
};

Deepest deepest(btCollisionShape& shape, const btTransform& pose, btHeightfieldTerrainShape& grid,
                bool ours) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    if (ours) physics_detail::useGroundContact(dispatcher);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCollisionObject ground, thing;
    ground.setCollisionShape(&grid);
    thing.setCollisionShape(&shape);
    thing.setWorldTransform(pose);
    world.addCollisionObject(&ground);
    world.addCollisionObject(&thing);
    world.performDiscreteCollisionDetection();
    Deepest out;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        btScalar toThing = m->getBody0() == &thing ? 1 : -1;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ++out.points;
            if (p.getDistance() < out.depth) {
                out.depth = p.getDistance();
                out.normal = p.m_normalWorldOnB * toThing;
            }
        }
    }
    world.removeCollisionObject(&thing);
    world.removeCollisionObject(&ground);
    return out;
}

struct Pose {
    const char* name;
    int shape;  // 0 ball, 1 capsule, 2 box
    float x, z;
    btScalar turn;  // about Y, then tipped about X, in radians
    btScalar tip;
};

void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

class AgainstBulletTest : public ::testing::TestWithParam<Pose> {};

TEST_P(AgainstBulletTest, DeepestContactMatches) {
    const Pose& p = GetParam();
    BareGrid grid(0);
    btSphereShape ball(0.5f);
    btCapsuleShapeZ capsule(0.5f, 4.5f);
    btBoxShape box(btVector3(1, 0.5f, 1.5f));
    btCollisionShape* shapes[] = {&ball, &capsule, &box};
    btCollisionShape& shape = *shapes[p.shape];
    // Lowered from above until Bullet finds it 3 cm into the ground.
    btScalar ground = physics_detail::groundUnder(*grid.shape, p.x, p.z).surface.y();
    btTransform pose(
        btQuaternion(btVector3(0, 1, 0), p.turn) * btQuaternion(btVector3(1, 0, 0), p.tip),
        btVector3(p.x, ground + 2.5f, p.z));
    Deepest bullet;
    while (bullet.depth > -0.03f && pose.getOrigin().y() > ground - 2.5f) {
        pose.getOrigin().setY(pose.getOrigin().y() - 0.005f);
        bullet = deepest(shape, pose, *grid.shape, false);
    }
    ASSERT_LT(bullet.depth, -0.03f);
    Deepest ours = deepest(shape, pose, *grid.shape, true);
    ASSERT_GT(ours.points, 0);
    EXPECT_NEAR(ours.depth, bullet.depth, 0.015f);
    EXPECT_GT(ours.normal.dot(bullet.normal), 0.98f)
        << "ours (" << ours.normal.x() << ", " << ours.normal.y() << ", " << ours.normal.z()
        << "), Bullet's (" << bullet.normal.x() << ", " << bullet.normal.y() << ", "
        << bullet.normal.z() << ")";
}

INSTANTIATE_TEST_SUITE_P(Poses, AgainstBulletTest,
                         ::testing::Values(Pose{"BallInACell", 0, 5.3f, -9.1f, 0, 0},
                                           Pose{"BallOverAVertex", 0, 8, 12, 0, 0},
                                           Pose{"CapsuleAlongZ", 1, -6.2f, 3.3f, 0, 0},
                                           Pose{"CapsuleTurned", 1, 10.5f, -2.5f, 0.7f, 0.05f},
                                           Pose{"BoxFlat", 2, 1.1f, 5.7f, 0, 0},
                                           Pose{"BoxCornerDown", 2, -12.1f, -14.3f, 0.4f, 0.6f},
                                           Pose{"BoxEdgeDown", 2, 2.2f, 18.6f, 1.1f, 0.45f}),
                         [](const auto& param) { return std::string(param.param.name); });

// A bare grid rising along +X at `degrees`: one plane throughout.
std::unique_ptr<btHeightfieldTerrainShape> planeGrid(std::vector<float>& heights, float degrees) {
    const int n = 17;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            heights.push_back(float(c) * 4 * std::tan(degrees * math::kDegToRad));
    auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, heights.data(), heights.front(),
                                                             heights.back(), 1, false);
    shape->setLocalScaling(btVector3(4, 1, 4));
    return shape;
}

struct NearGround {
    const char* name;
    int shape;  // 1 capsule lying across the slope, 2 box lying on it
    float degrees;
    btScalar gap;  // between the shape and the ground, along the ground's normal
    bool touches;
};

void PrintTo(const NearGround& c, std::ostream* os) {
    *os << c.name;
}

class NearGroundTest : public ::testing::TestWithParam<NearGround> {};

// A shape a little off the ground: within the contact's reach it is found at that distance, on
// steep ground too (where its height above the ground is well above the distance), and beyond
// the reach it is not.
TEST_P(NearGroundTest, FindsTheGroundOnlyWithinReach) {
    const NearGround& c = GetParam();
    std::vector<float> heights;
    auto grid = planeGrid(heights, c.degrees);
    btCapsuleShapeZ capsule(0.5f, 4.5f);
    btBoxShape box(btVector3(1, 0.5f, 1.5f));
    btCollisionShape& shape = c.shape == 1 ? static_cast<btCollisionShape&>(capsule) : box;
    btScalar below = 0.5f;  // from either shape's centre to its side facing the ground
    physics_detail::GroundPoint g = physics_detail::groundUnder(*grid, 3.1f, -2.3f);
    btTransform pose(btQuaternion(btVector3(0, 0, 1), c.degrees * math::kDegToRad),
                     g.surface + g.normal * (below + c.gap));
    Deepest ours = deepest(shape, pose, *grid, true);
    if (!c.touches) {
        EXPECT_EQ(ours.points, 0) << "deepest at " << ours.depth;
        return;
    }
    ASSERT_GT(ours.points, 0);
    EXPECT_NEAR(ours.depth, c.gap, 0.002f);
    EXPECT_GT(ours.normal.dot(g.normal), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NearGroundTest,
                         ::testing::Values(NearGround{"CapsuleOverFlat", 1, 0, 0.01f, true},
                                           NearGround{"CapsuleOverSteep", 1, 55, 0.01f, true},
                                           NearGround{"CapsuleFarOverSteep", 1, 55, 0.3f, false},
                                           NearGround{"BoxOverFlat", 2, 0, 0.01f, true},
                                           NearGround{"BoxOverSlope", 2, 30, 0.01f, true},
                                           NearGround{"BoxOverSteep", 2, 55, 0.01f, true},
                                           NearGround{"BoxFarOverSteep", 2, 55, 0.3f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace iron
