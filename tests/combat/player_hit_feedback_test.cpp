// Hits on the player: the red edge, the marker toward the shooter, the low-armour warning.
#include "combat/player_hit_feedback.h"

#include <gtest/gtest.h>

#include "battle/player_health_controller.h"
#include "combat_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/visual/camera.h"

namespace iron::test {
namespace {

struct ArmourCase {
    float health;
    float full;
    bool low;
};

class LowArmour : public testing::TestWithParam<ArmourCase> {};

TEST_P(LowArmour, BelowAQuarterOfTheStartAndStillStanding) {
    const ArmourCase& c = GetParam();
    EXPECT_EQ(PlayerHitFeedback::isLowArmour(c.health, c.full, 0.25f), c.low);
}

INSTANTIATE_TEST_SUITE_P(Table, LowArmour,
                         testing::Values(ArmourCase{500, 500, false}, ArmourCase{125, 500, false},
                                         ArmourCase{124.9f, 500, true}, ArmourCase{1, 500, true},
                                         ArmourCase{0, 500, false}, ArmourCase{-20, 500, false},
                                         ArmourCase{10, 0, false}));

// The camera at the origin looks along +Z; the tank stands 10 m ahead of it.
class HitFeedbackTest : public CombatTest {
  protected:
    HitFeedbackTest() : CombatTest(0.02f) {
        makeManager();
        makePlayer({0, 0, 10});
        tank->add<DamageController>().ExplosionEffect = explosion;
        h.make("Camera").add<Camera>().isMain = true;

        SceneObject& hud = h.make("HitFeedback");
        hud.add<AudioSource>();
        feedback = &hud.add<PlayerHitFeedback>();
        edge = &h.make("EdgeFlash", &hud).add<Image>();
        edge->color = Color(1, 0, 0, 0);
        SceneObject& marker = h.make("HitMarker", &hud);
        marker.add<UiRect>();
        marker.add<Image>();
        feedback->EdgeFlash = ObjectRef(edge->object());
        feedback->HitMarker = ObjectRef(marker);
        feedback->WarningClip = clipNamed("warning", 0.2f);
        markerObject = &marker;

        shot = makeTemplate("Shot");
        auto& ad = const_cast<SceneObject&>(*shot.get()).add<ApplyDamage>();
        ad.damage = 20;
        ad.BurnEffect = makeTemplate("Burn");

        PlayerHealthController::StartHealth = 300;
        PlayerHealthController::PlayerHealth = 300;
        h.step();
    }

    /// A shot copied at `from` (its shooter's muzzle) that strikes the tank for `damage`.
    void shotFrom(Vec3 from, float damage = 20) {
        SceneObject& s = h.scene().copy(*shot.get(), from, Quat::identity());
        s.get<ApplyDamage>()->damage = damage;
        s.get<ApplyDamage>()->onContact(contactWith(*tank));
    }

    PlayerHitFeedback* feedback = nullptr;
    Image* edge = nullptr;
    SceneObject* markerObject = nullptr;
    TemplateRef shot;
};

TEST_F(HitFeedbackTest, AHitFlashesTheEdgeAndPointsTheMarkerAtTheShooterEvenWhenFrozen) {
    shotFrom({20, 0, 10});  // 20 m to the right of the camera, 10 m ahead
    h.step();
    EXPECT_GT(edge->color.a, 0.4f);
    EXPECT_TRUE(edge->enabled());
    ASSERT_TRUE(markerObject->activeSelf());
    const Vec3 at = markerObject->localPosition();
    EXPECT_NEAR(at.x, feedback->MarkerRadius * 0.894f, 1);
    EXPECT_NEAR(at.y, feedback->MarkerRadius * 0.447f, 1);

    // A shot from behind puts the marker at the bottom of the ring.
    shotFrom({0, 0, -30});
    h.step();
    EXPECT_NEAR(markerObject->localPosition().y, -feedback->MarkerRadius, 1);

    // Both fade in real time: a frozen game (the end of a battle) does not hold them.
    h.time().setTimeScale(0);
    h.step(20);  // 0.4 s
    EXPECT_EQ(edge->color.a, 0.0f);
    EXPECT_FALSE(edge->enabled());
    EXPECT_TRUE(markerObject->activeSelf());
    h.step(45);
    EXPECT_FALSE(markerObject->activeSelf());
    EXPECT_EQ(feedback->warningsPlayed(), 0);  // 260 of 300 left: not low
}

// The flash keeps the images it found under its panel; one added or removed later is seen.
TEST_F(HitFeedbackTest, ImagesAddedOrRemovedUnderTheFlashLaterAreFollowed) {
    shotFrom({0, 0, 40});
    h.step();
    ASSERT_GT(edge->color.a, 0.4f);
    Image& late = h.make("Late", &edge->object()).add<Image>();
    late.color = Color(1, 0, 0, 0);
    h.step(30);  // the first flash fades out
    shotFrom({0, 0, 40});
    h.step();
    EXPECT_GT(late.color.a, 0.4f) << "the new image flashes with the edge";
    EXPECT_TRUE(late.enabled());
    h.scene().remove(late.object());
    h.step(30);
    shotFrom({0, 0, 40});
    h.step();  // under the address sanitizer, touching the removed image fails here
    EXPECT_GT(edge->color.a, 0.4f);
}

TEST_F(HitFeedbackTest, UnderAQuarterTheWarningSoundsOnceThenEveryFewSecondsAndTheEdgePulses) {
    shotFrom({0, 0, 40}, 220);  // 80 left: above 75
    h.step(30);
    EXPECT_FALSE(feedback->lowArmour());
    shotFrom({0, 0, 40}, 10);                  // 70 left
    EXPECT_EQ(feedback->warningsPlayed(), 1);  // at the hit that takes it low
    h.step(100);                               // 2 s
    EXPECT_EQ(feedback->warningsPlayed(), 1);
    EXPECT_TRUE(feedback->lowArmour());
    // The pulse keeps the edge coming and going long after the hit's own flash.
    float strongest = 0, weakest = 1;
    for (int i = 0; i < 50; ++i) {
        h.step();
        strongest = std::max(strongest, edge->color.a);
        weakest = std::min(weakest, edge->color.a);
    }
    EXPECT_NEAR(strongest, feedback->PulseAlpha, 0.02f);
    EXPECT_LT(weakest, 0.05f);
    h.step(50);  // 4 s after the first warning
    EXPECT_EQ(feedback->warningsPlayed(), 2);
    EXPECT_EQ(timesHeard("warning"), 2u);

    // Destroyed: no more warning, no pulse.
    shotFrom({0, 0, 40}, 100);
    h.step(400);
    EXPECT_FALSE(feedback->lowArmour());
    EXPECT_EQ(feedback->warningsPlayed(), 2);
}

TEST_F(HitFeedbackTest, WithSoundOffTheWarningIsSilentButTheEdgeStillPulses) {
    setPref("Sound", 0);
    shotFrom({0, 0, 40}, 250);
    h.step(25);
    EXPECT_TRUE(feedback->lowArmour());
    EXPECT_EQ(feedback->warningsPlayed(), 0);
    EXPECT_EQ(timesHeard("warning"), 0u);
}

}  // namespace
}  // namespace iron::test
