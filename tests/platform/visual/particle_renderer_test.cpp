// Particle emission in scaled time: start, stop, freeze.
#include <gtest/gtest.h>

#include "platform/visual/visual.h"
#include "testkit/harness.h"

namespace iron {
namespace {

TEST(ParticleRendererTest, EmitsForItsDurationThenFadesOutOverALifetime) {
    registerVisualComponents();
    test::Harness h(0.1f);
    auto& p = h.make("Explosion").add<ParticleRenderer>();
    p.duration = 1;
    p.particleLifetime = 0.5f;
    p.emissionRate = 10;
    h.step(4);  // 0.4 s
    EXPECT_TRUE(p.isEmitting());
    EXPECT_EQ(p.particleCount(), 4);
    h.step(4);  // 0.8 s: only the last half second's particles are still out
    EXPECT_EQ(p.particleCount(), 5);
    h.step(5);  // 1.3 s: emission over, particles of 0.8..1.0 left
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isAlive());
    EXPECT_EQ(p.particleCount(), 2);
    h.step(3);
    EXPECT_FALSE(p.isAlive());
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(ParticleRendererTest, StandsStillWhileTheGameIsFrozenAndStopEndsALoop) {
    registerVisualComponents();
    test::Harness h(0.1f);
    auto& p = h.make("Smoke").add<ParticleRenderer>();
    p.looping = true;
    h.step(3);
    h.time().setTimeScale(0);
    h.step(10);
    EXPECT_NEAR(p.time(), 0.3f, 1e-4);
    h.time().setTimeScale(1);
    p.stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isAlive());
}

}  // namespace
}  // namespace iron
