// Rays and swept balls against each kind of shape agree with Bullet's own tests; rounded box edges.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <functional>
#include <random>

#include "physics_fixture.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_impl.h"

namespace iron {
namespace {

using test::PhysicsTest;

// What Bullet's own world ray test finds, with its finer convex cast, as the game used it.
struct BulletHit {
    bool hit = false;
    // Length along the cast in world units, already turned back from Bullet's fraction.
    float distance = 0;
    Vec3 normal;
    // Stays null when the object hit carries no owner record, or the record has no slot for the
    // child.
    const Collider* collider = nullptr;
};

// Turns a hit of either Bullet cast into the common form. The child index picks the collider among
// those that share one collision object.
BulletHit found(const btCollisionObject& obj, int child, btScalar distance, const btVector3& normal,
                Vec3 dir) {
    BulletHit out;
    out.hit = true;
    out.distance = float(distance);
    out.normal = physics_detail::fromBt(normal).normalized();
    // Turns the normal against the cast, so that both sides can be compared by a plain dot
    // product: for a ray going down, (0, -1, 0) becomes (0, 1, 0).
    if (dot(out.normal, dir) > 0) out.normal = -out.normal;
    auto* info = static_cast<const physics_detail::BtOwner*>(obj.getUserPointer());
    if (auto* slot = info ? info->colliderAt(child) : nullptr) out.collider = slot->collider;
    return out;
}

// Bullet takes two end points and answers with a fraction between them. Multiplying by the reach
// gives a distance only if dir is a unit vector: a fraction of 0.25 over a reach of 20 is 5.
BulletHit bulletRay(PhysicsWorld& world, Vec3 from, Vec3 dir, float reach) {
    const btVector3 a = physics_detail::toBt(from), b = physics_detail::toBt(from + dir * reach);
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        // For a compound, Bullet passes the child's index as the triangle index. Each result it
        // reports is no further than the one before, so the last index kept belongs to the closest
        // hit. It is -1 when there is no part information.
        int child = -1;
        // Everything, whatever its collision group.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, inWorld);
        }
    } cb(a, b);
    // Selects Bullet's GJK convex cast instead of its default simplex one. The flag is read during
    // the test, so it has to be set before rayTest.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.impl().world.rayTest(a, b, cb);
    if (!cb.hasHit()) return {};
    return found(*cb.m_collisionObject, cb.child, cb.m_closestHitFraction * reach,
                 cb.m_hitNormalWorld, dir);
}

// And what Bullet's own world sweep of a ball finds.
BulletHit bulletSweep(PhysicsWorld& world, Vec3 from, float radius, Vec3 dir, float reach) {
    // Both ends keep the identity rotation, so the ball is only carried along the line.
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(physics_detail::toBt(from));
    b.setOrigin(physics_detail::toBt(from + dir * reach));
    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        int child = -1;
        // As for rays, this bypasses Bullet's own filter by collision group and mask.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestConvexResultCallback::addSingleResult(r, inWorld);
        }
    } cb(a.getOrigin(), b.getOrigin());
    btSphereShape ball(radius);
    world.impl().world.convexSweepTest(&ball, a, b, cb);
    if (!cb.hasHit()) return {};
    // The fraction is that of the centre's travel, so the distance is how far the centre went, not
    // where the surface touched.
    return found(*cb.m_hitCollisionObject, cb.child, cb.m_closestHitFraction * reach,
                 cb.m_hitNormalWorld, dir);
}

struct ShapeCase {
    const char* name;
    // Adds the shape to an empty harness; the caller builds the world afterwards.
    std::function<void(test::Harness&)> make;
    Vec3 centre;   // rays are aimed around it
    float spread;  // and this far off it
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes an object with a pose but no collider, which the caller adds to the reference returned.
// The angles are in degrees.
SceneObject& placed(test::Harness& h, const char* name, Vec3 at, Vec3 euler = {}) {
    auto& o = h.make(name);
    o.setPosition(at);
    o.setRotation(Quat::euler(euler.x, euler.y, euler.z));
    return o;
}

const ShapeCase kShapes[] = {
    {"box",
     [](test::Harness& h) {
         placed(h, "Box", {1, 2, 3}).add<BoxCollider>().size = {2, 1, 3};
     },
     {1, 2, 3},
     2.5f},
    {"turned box",
     [](test::Harness& h) {
         placed(h, "Box", {0, 1, 0}, {20, 35, -10}).add<BoxCollider>().size = {1, 2, 0.5f};
     },
     {0, 1, 0},
     1.8f},
    {"thin box (a thinner margin)",
     [](test::Harness& h) {
         placed(h, "Wall", {0, 0, 0}).add<BoxCollider>().size = {4, 3, 0.1f};
     },
     {0, 0, 0},
     3},
    {"scaled box off its object's centre",
     [](test::Harness& h) {
         auto& o = placed(h, "Box", {0, 0, 0}, {0, 30, 0});
         o.setLocalScale({2, 0.5f, 1.5f});
         auto& c = o.add<BoxCollider>();
         // The offset is scaled and then turned with the object: (0.5, 1, 0) times (2, 0.5, 1.5)
         // is (1, 0.5, 0), and 30 degrees about y takes that to about (0.87, 0.5, -0.5). That is
         // where the rays are aimed.
         c.center = {0.5f, 1, 0};
     },
     {0.9f, 0.5f, -0.5f},
     2},
    {"sphere",
     [](test::Harness& h) {
         placed(h, "Ball", {0, 0, 0}).add<SphereCollider>().radius = 1.5f;
     },
     {0, 0, 0},
     2},
    {"capsule along x",
     [](test::Harness& h) {
         auto& c = placed(h, "Capsule", {0, 0, 0}, {0, 0, 30}).add<CapsuleCollider>();
         c.direction = 0;
         c.height = 4;
     },
     {0, 0, 0},
     2.5f},
    {"capsule along y",
     [](test::Harness& h) {
         // The direction is left at its default, which this case relies on being y.
         auto& c = placed(h, "Capsule", {0, 0, 0}).add<CapsuleCollider>();
         c.radius = 0.4f;
         c.height = 3;
     },
     {0, 0, 0},
     2},
    {"capsule along z on a body",
     [](test::Harness& h) {
         auto& o = placed(h, "Capsule", {0, 0, 0}, {10, 0, 0});
         o.add<Body>().isKinematic = true;
         auto& c = o.add<CapsuleCollider>();
         c.direction = 2;
         c.height = 5;
     },
     {0, 0, 0},
     3},
    {"compound: a hull with a turned turret and a ball",
     [](test::Harness& h) {
         auto& tank = placed(h, "Tank", {0, 0.5f, 0}, {0, 15, 0});
         // Three colliders share this one body, so agreeing on the object hit is not enough: the
         // child index has to lead to the right collider.
         tank.add<Body>().isKinematic = true;
         tank.add<BoxCollider>().size = {3, 1, 5};
         auto& turret = tank.createChild("Turret");
         turret.setLocalPosition({0, 1, 0.5f});
         turret.setLocalRotation(Quat::euler(0, 40, 0));
         turret.add<BoxCollider>().size = {1.5f, 0.8f, 2};
         auto& ball = tank.createChild("Ball");
         ball.setLocalPosition({0, 0, -3});
         ball.add<SphereCollider>().radius = 0.7f;
     },
     {0, 1, 0},
     3.5f},
    {"height grid",
     [](test::Harness& h) {
         // The grid starts at its corner, so placing it at -20 with a size of 40 centres it on the
         // origin. Its 21 samples a side are then 2 apart.
         auto& ground = placed(h, "Terrain", {-20, 1, -20});
         auto& t = ground.add<TerrainCollider>();
         const int n = 21;
         std::vector<float> heights;
         for (int r = 0; r < n; ++r)
             for (int c = 0; c < n; ++c)
                 heights.push_back(std::sin(float(c) * 0.7f) * std::cos(float(r) * 0.5f));
         t.setHeights(n, n, heights, {40, 3, 40});
     },
     {0, 1, 0},
     15},
};

class AgainstBulletRayTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {
  protected:
    // Casts from all round, aimed near the shape, with a ball of `radius` (0: rays): ours and
    // Bullet's agree on whether, where and which. Bullet's casts stop within a millimetre or
    // so of the surface, further off along a glancing line. Returns the hits.
    int compareWithBullet(float radius, unsigned seed) {
        GetParam().make(h);
        build();
        // A fixed seed gives the same casts on every run, so the cast number in a failure message
        // can be followed up.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(-1, 1);
        // Draws from a cube and throws away what lies outside the unit ball, such as (1, 1, 1),
        // since the cube's corners would otherwise be favoured. Very short vectors are dropped as
        // well, because normalising them is imprecise.
        auto onBall = [&] {
            Vec3 v;
            do v = {unit(random), unit(random), unit(random)};
            while (v.length() < 0.1f || v.length() > 1);
            return v.normalized();
        };
        auto ours = [&](Vec3 from, Vec3 dir, float reach, RayHit& hit) {
            return radius > 0 ? physics::sphereCast(h.scene(), from, radius, dir, reach, hit)
                              : world().rayCast(from, dir, reach, hit);
        };
        // A line that only brushes the surface may go either way: this much further out (or
        // in) it misses (or hits) ours too.
        const float brush = radius > 0 ? 1e-2f : 2e-3f;
        // How far apart the two surfaces may be when met head-on; the slack for slanting casts is
        // worked out from it below.
        const float precision = radius > 0 ? 2e-3f : 1.5e-3f;
        int hits = 0;
        for (int i = 0; i < 400; ++i) {
            const Vec3 aim =
                GetParam().centre + onBall() * (GetParam().spread * std::fabs(unit(random)));
            // The start is 3 spreads + 4 from the aim, and the aim at most one spread from the
            // centre. For the plain box that is 11.5 from the aim and at least 9 from the centre,
            // so no cast begins inside the shape.
            const Vec3 from = aim + onBall() * (GetParam().spread * 3 + 4);
            const Vec3 dir = (aim - from).normalized();
            // Goes on past the aim by half as much again, so that a shape lying behind the aimed
            // point is still reached.
            const float reach = 1.5f * (aim - from).length();
            RayHit mine;
            const bool hit = ours(from, dir, reach, mine);
            const BulletHit theirs = radius > 0 ? bulletSweep(world(), from, radius, dir, reach)
                                                : bulletRay(world(), from, dir, reach);
            // A disagreement is excused only for a line that brushes the surface: one nearly at
            // right angles to the normal, or one for which a small shift along the normal changes
            // our own answer. The normal comes from whichever side reported a hit.
            if (hit != theirs.hit) {
                const Vec3 n = hit ? mine.normal : theirs.normal;
                RayHit nudged;
                const bool brushing =
                    std::fabs(dot(n, dir)) < 0.1f ||
                    ours(from + n * (hit ? brush : -brush), dir, reach, nudged) != hit;
                EXPECT_TRUE(brushing) << "cast " << i << " from " << from << " along " << dir
                                      << ": ours " << hit << ", Bullet's " << theirs.hit;
                // One side has no hit here, so there is nothing further to compare, and the cast
                // is not counted.
                continue;
            }
            if (!hit) continue;
            ++hits;
            const float glancing = std::fabs(dot(mine.normal, dir));
            // A small gap between two surfaces is stretched along a slanting line by one over the
            // cosine. For rays this allows 3.75 mm head-on and 24 mm at a cosine of 0.1; the floor
            // of 0.05 caps it at 46.5 mm.
            const float slack = precision + 1.5f * precision / std::max(glancing, 0.05f);
            EXPECT_NEAR(mine.distance, theirs.distance, slack) << "cast " << i;
            // Along a glancing line the side a normal is turned to is a toss-up.
            if (glancing > 0.1f) {
                // A dot product of 0.97 allows about 14 degrees between the two normals.
                EXPECT_GT(dot(mine.normal, theirs.normal), 0.97f) << "cast " << i;
            }
            EXPECT_EQ(mine.collider, theirs.collider) << "cast " << i;
            // At the hit distance the ray's end, or the ball's centre, is on the line, so the
            // reported point must be exactly the radius away from it: 0 for rays, 0.3 for the
            // balls.
            EXPECT_NEAR((mine.point - (from + dir * mine.distance)).length(), radius, 1e-3f)
                << "the point is where the ray, or the ball's surface, met the shape";
        }
        return hits;
    }
};

TEST_P(AgainstBulletRayTest, RaysHitWhereBulletsOwnTestDoes) {
    // Without a minimum number of hits, a shape that both sides missed on all 400 casts would pass
    // with nothing compared.
    EXPECT_GT(compareWithBullet(0, 7), 100) << "the rays are aimed at the shape";
}

TEST_P(AgainstBulletRayTest, SweptBallsStopWhereBulletsOwnSweepDoes) {
    EXPECT_GT(compareWithBullet(0.3f, 11), 100) << "the balls are aimed at the shape";
}

INSTANTIATE_TEST_SUITE_P(Shapes, AgainstBulletRayTest, ::testing::ValuesIn(kShapes));

struct EdgeCase {
    const char* name;
    // The direction may have any length, as in the diagonal cases; distances are still in world
    // units.
    Vec3 from, dir;
    bool hit;
    // This and the normal are not looked at when a miss is expected.
    float distance;
    Vec3 normal;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundedBoxTest : public PhysicsTest, public ::testing::WithParamInterface<EdgeCase> {};

// A 2 m box keeps Bullet's 4 cm margin as a rounding of its edges and corners; rays meet it
// grown by half the millimetre within which Bullet's casts stopped.
TEST_P(RoundedBoxTest, EdgesAndCornersAreRoundedByTheMargin) {
    crate("Box", {0, 0, 0}, {2, 2, 2}, false);
    build();
    const EdgeCase& c = GetParam();
    RayHit hit;
    ASSERT_EQ(world().rayCast(c.from, c.dir, 20, hit), c.hit);
    // The assertion above has already confirmed the expected miss, and the empty normal of such a
    // case must not be normalised.
    if (!c.hit) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // For unit vectors this close, the length of the difference is nearly the angle in radians, so
    // 3e-3 is about 0.17 degrees.
    EXPECT_LT((hit.normal - c.normal.normalized()).length(), 3e-3f) << hit.normal;
}

const float kSkin = 0.0005f;
const float kCore = 1 - 0.04f;   // the box shrunk by its margin
const float kR = 0.04f + kSkin;  // the rounding rays see
// The same as kCore + kR: 0.96 + 0.0405 = 1.0005, so flat faces and rounded edges join without a
// step.
const float kHalf = 1 + kSkin;
// A ray in the plane of a face runs 0.04 outside the core's edge, just within the rounding of
// 0.0405. It meets the arc sqrt(0.0405² - 0.04²), about 0.0063, above the core.
const float kAlongFace = std::sqrt(kR * kR - 0.04f * 0.04f);
const float kDiagonal = 1 / std::sqrt(3.0f);
const float kEdge = 1 / std::sqrt(2.0f);

// A ray passing the core's edge at an offset o meets the rounding sqrt(kR² - o²) in front of it.
// At x = 0.995, o is 0.035, which gives 0.0204 and a distance of about 4.02 instead of the flat
// face's 3.9995. At (0.99, 0.99) the offset from the core's corner is 0.03 * sqrt(2) = 0.0424,
// more than 0.0405, so that ray misses.
INSTANTIATE_TEST_SUITE_P(
    Rays, RoundedBoxTest,
    ::testing::Values(
        EdgeCase{"onto a face", {0.3f, -0.2f, -5}, {0, 0, 1}, true, 5 - kHalf, {0, 0, -1}},
        EdgeCase{
            "onto a face near its rim", {kCore, 0, -5}, {0, 0, 1}, true, 5 - kHalf, {0, 0, -1}},
        EdgeCase{"onto the rounded rim",
                 {kCore + kR * 0.5f, 0, -5},
                 {0, 0, 1},
                 true,
                 5 - kCore - std::sqrt(kR* kR - kR * kR * 0.25f),
                 {0.5f, 0, -std::sqrt(0.75f)}},
        EdgeCase{"past the rounded-off corner of the edge",
                 {0.995f, 0, -5},
                 {0, 0, 1},
                 true,
                 5 - kCore - std::sqrt(kR* kR - (0.995f - kCore) * (0.995f - kCore)),
                 {0.995f - kCore, 0, -std::sqrt(kR* kR - (0.995f - kCore) * (0.995f - kCore))}},
        EdgeCase{"at a corner, along the diagonal",
                 {5, 5, 5},
                 {-1, -1, -1},
                 true,
                 5 * std::sqrt(3.0f) - (kCore * std::sqrt(3.0f) + kR),
                 {kDiagonal, kDiagonal, kDiagonal}},
        EdgeCase{"at an edge, along its bisector",
                 {5, 0.2f, 5},
                 {-1, 0, -1},
                 true,
                 5 * std::sqrt(2.0f) - (kCore * std::sqrt(2.0f) + kR),
                 {kEdge, 0, kEdge}},
        EdgeCase{"down a face's plane (a wall on a grid line)",
                 {-1, 5, 0},
                 {0, -1, 0},
                 true,
                 5 - kCore - kAlongFace,
                 {-0.04f, kAlongFace, 0}},
        EdgeCase{"beside the box", {1.01f, 0, -5}, {0, 0, 1}, false, 0, {}},
        EdgeCase{"through the gap a corner's rounding leaves",
                 {0.99f, 0.99f, -5},
                 {0, 0, 1},
                 false,
                 0,
                 {}}));

// Rays that start inside a shape pass out through it and meet what lies beyond.
TEST_F(PhysicsTest, RaysStartingInsideAShapeMeetWhatLiesBeyond) {
    // Each shape in a lane of its own along z, before a wall across them all.
    auto& wall = crate("Wall", {5, 0, 20}, {30, 10, 1}, false);
    // The lanes are at x = 0, 5 and 10. The wall spans x from -10 to 20, so it stands behind each
    // of them with its near face at 19.5.
    crate("Box", {0, 0, 0}, {2, 2, 2}, false);
    placed(h, "Ball", {5, 0, 5}).add<SphereCollider>().radius = 1;
    auto& capsule = placed(h, "Capsule", {10, 0, 10}).add<CapsuleCollider>();
    capsule.direction = 2;
    build();
    struct Start {
        const char* inside;
        Vec3 from;
    };
    // The start at z = 0.98 lies between the box's core at 0.96 and its face at 1, so it is inside
    // the rounded shape but outside the core. A test of the core alone would take it for an
    // outside start.
    for (const Start& s :
         {Start{"the box, in its middle", {0, 0, 0}},
          Start{"the box, within its margin of a face", {0, 0, 0.98f}},
          Start{"the ball", {5, 0, 5.5f}}, Start{"the capsule's cap", {10, 0, 10.8f}},
          Start{"the capsule's side", {10.4f, 0, 10}}}) {
        RayHit hit;
        ASSERT_TRUE(world().rayCast(s.from, {0, 0, 1}, 50, hit)) << s.inside;
        EXPECT_EQ(hit.object, &wall) << s.inside;
        // Measured from the start itself, not from where the ray leaves the shape: from z = 5.5 in
        // the ball it is 14.
        EXPECT_NEAR(hit.distance, 19.5f - s.from.z, 1e-3f) << s.inside;
    }
}

}  // namespace
}  // namespace iron
