// Axis and angle conventions of the math types: the ones every movement in the game relies on.
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace iron {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerAnglesFollowTheAxisConventions) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // positive yaw turns right seen from above
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},   // positive pitch points the forward axis down
        {{-90, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 0, 1}},    // roll leaves forward alone
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) expectNear(Quat::euler(c.euler).forward(), c.forward);
    // Roll about Z turns the up axis toward -X (left-handed, positive angle).
    expectNear(Quat::euler(0, 0, 90) * Vec3::up(), {-1, 0, 0});
}

TEST(Math, EulerOrderIsZThenXThenY) {
    Quat q = Quat::euler(30, 40, 50);
    Quat composed = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
    EXPECT_TRUE(q == composed);
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 samples[] = {{10, 20, 30}, {-45, 170, 5}, {80, -30, -60}, {0, 359, 0}, {89.9f, 10, 0}};
    for (Vec3 e : samples) {
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        EXPECT_TRUE(Quat::euler(back) == q) << e << " came back as " << back;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    Quat q = Quat::lookRotation({1, 0, 1}, Vec3::up());
    expectNear(q.forward(), Vec3{1, 0, 1}.normalized());
    expectNear(q.up(), Vec3::up());
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
    // Straight up still gives a valid rotation, and a zero forward the identity.
    expectNear(Quat::lookRotation(Vec3::up()).forward(), Vec3::up());
    EXPECT_TRUE(Quat::lookRotation(Vec3::zero()) == Quat::identity());
}

TEST(Math, VectorEqualityUsesTheSquaredLengthRule) {
    EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000001f));
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.0001f));
    EXPECT_TRUE(Vec3(0, 0, 0.000009f).isZero());
    EXPECT_FALSE(Vec3(0, 0, 0.00002f).isZero());
}

TEST(Math, AnglesAndInterpolation) {
    EXPECT_NEAR(angleBetween(Vec3::forward(), Vec3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(angleBetween(Vec3::forward(), Vec3::back()), 180.0f, 1e-3f);
    EXPECT_EQ(angleBetween(Vec3::zero(), Vec3::right()), 0.0f);
    expectNear(lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.25f), {2.5f, 0, 0});
    expectNear(lerpClamped(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 2.0f), {10, 0, 0});
    Quat half = slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(math::pingPong(2.5f, 2.0f), 1.5f, 1e-5f);
    EXPECT_NEAR(math::pingPong(5.0f, 2.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(math::deltaAngle(350, 10), 20.0f, 1e-4f);
}

}  // namespace
}  // namespace iron
