// The aimed-enemy panel and the enemy markers: what they show, how far, where, and after the enemy
// is gone.
#include <gtest/gtest.h>

#include "combat/damage_controller.h"
#include "combat/enemy_indicator_controller.h"
#include "combat/enemy_stats_enabler.h"
#include "combat/mech_ai_controller.h"
#include "combat_fixture.h"
#include "platform/physics/physics.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/visual/camera.h"

namespace iron::test {
namespace {

// Stands the panel on a gun at the origin and wires it to a slider and a name text, with every
// frame lasting 0.02 s. Tests put objects on the aiming line, step, then read the slider and the
// text.
class EnemyPanelTest : public CombatTest {
  protected:
    // The bar starts inactive and the name starts as "-", so a test can tell a panel that has
    // reacted from one that was never touched.
    EnemyPanelTest() : CombatTest(0.02f) {
        SceneObject& aimer = h.make("Gun");
        panel = &aimer.add<EnemyStatsEnabler>();
        SceneObject& bar = h.make("PowerBar");
        bar.setActive(false);
        slider = &bar.add<Slider>();
        name = &h.make("EnemyName").add<Text>();
        name->text = "-";
        panel->PowerSlider = slider;
        panel->EnemyNameText = name;
        gun = &aimer;
    }

    // A small box straight ahead of the aiming line (which runs 1 unit above the gun).
    SceneObject& target(const std::string& objectName, float z, const char* tag) {
        SceneObject& o = h.make(objectName);
        o.setTag(tag);
        o.setPosition({0, 1, z});
        o.add<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        return o;
    }
    // The hit points are set before the first step, so the panel meets the tank at the health the
    // test chose.
    DamageController& tankAt(float z, float hitPoints = 100) {
        SceneObject& o = target("T72", z, "Enemy");
        auto& dc = o.add<DamageController>();
        dc.HitPoints = hitPoints;
        return dc;
    }
    // Looks at the slider's own object alone; the name text is a separate object and is checked by
    // its content.
    bool shown() const { return slider->object().activeSelf(); }

    SceneObject* gun = nullptr;
    EnemyStatsEnabler* panel = nullptr;
    Slider* slider = nullptr;
    Text* name = nullptr;
};

// The second reading comes after a drop to 35 without moving the aim, so it proves that the health
// is read again while the same tank stays targeted.
TEST_F(EnemyPanelTest, AnAimedTankShowsItsLiveHealthAndName) {
    auto& dc = tankAt(50);
    h.step(2);
    ASSERT_TRUE(shown());
    EXPECT_FLOAT_EQ(slider->maxValue(), 100);
    EXPECT_FLOAT_EQ(slider->value(), 100);
    EXPECT_EQ(name->text, "T72");
    dc.HitPoints = 35;
    h.step(1);
    EXPECT_FLOAT_EQ(slider->value(), 35);
    EXPECT_EQ(panel->hit.collider->object().name(), "T72");
}

// 90 of 150 shows that the maximum comes from the health the mech started with and not from what
// is left.
TEST_F(EnemyPanelTest, AMechShowsItsOwnHealth) {
    SceneObject& o = target("Walker", 30, "Enemy");
    auto& mech = o.add<MechAIController>();
    mech.HitPoints = 150;
    h.step(2);
    mech.HitPoints = 90;
    h.step(1);
    ASSERT_TRUE(shown());
    EXPECT_FLOAT_EQ(slider->maxValue(), 150);
    EXPECT_FLOAT_EQ(slider->value(), 90);
    EXPECT_EQ(name->text, "Walker");
}

TEST_F(EnemyPanelTest, ADestroyedTankStillThereShowsAnEmptyBar) {
    auto& dc = tankAt(50);
    h.step(2);
    // Written straight to the field instead of through a damage call, so the tank stays in the
    // scene to be aimed at. The bar must show 0 for -40.
    dc.HitPoints = -40;
    h.step(1);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

// Hitting nothing and hitting something without health differ: the first leaves the panel as it
// was, the second switches the bar off. In both cases the last name stays.
TEST_F(EnemyPanelTest, TheSkyLeavesThePanelAndAnythingElseHidesTheBarButNotTheName) {
    tankAt(50);
    h.step(2);
    ASSERT_TRUE(shown());
    gun->setEulerAngles({0, 180, 0});  // nothing behind: the sky
    h.step(2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(name->text, "T72");
    target("Hangar", -40, "Untagged");
    target("Turret", -20, "Enemy");  // tagged, but nothing to read health from
    h.step(2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(name->text, "T72");
}

TEST_F(EnemyPanelTest, TheRayReachesTwoHundredUnits) {
    tankAt(201);
    h.step(2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(name->text, "-");
    tankAt(199);
    h.step(2);
    EXPECT_TRUE(shown());
}

// Places a marker inside an 800 by 600 area and lets it follow an enemy seen by a camera at its
// default pose. As the marker is a child of the area, its local position is measured from there.
class MarkerTest : public CombatTest {
  protected:
    MarkerTest() {
        SceneObject& cam = h.make("MainCamera");
        camera = &cam.add<Camera>();
        // The controller gets no camera reference here; this flag names the scene's main one.
        camera->isMain = true;
        SceneObject& area = h.make("MarkerArea");
        rect = &area.add<UiRect>();
        rect->size = {800, 600, 0};
        enemy = &h.make("Enemy");
        marker = &h.make("Marker", &area);
        auto& m = marker->add<EnemyIndicatorController>();
        m.Enemy = ObjectRef(enemy);
        m.rectTransform = rect;
    }
    Camera* camera = nullptr;
    UiRect* rect = nullptr;
    SceneObject* enemy = nullptr;
    SceneObject* marker = nullptr;
};

TEST_F(MarkerTest, AnEnemyAtTheScreenCentreIsAtTheOriginAndTopRightAtTheHalfSize) {
    enemy->setPosition({0, 0, 10});
    h.step();
    EXPECT_EQ(marker->localPosition(), Vec3(0, 0, 0));
    // Half the visible height at depth 10 is 10 * tan(half the field of view), and the aspect
    // ratio turns it into half the width. An enemy there projects to viewport (1, 1), which maps
    // to 1 * 800 - 400 = 400 and 1 * 600 - 300 = 300.
    float halfHeight = 10 * std::tan(camera->fieldOfView * 0.5f * math::kDegToRad);
    float halfWidth = halfHeight * Camera::viewportAspect();
    enemy->setPosition({halfWidth, halfHeight, 10});
    h.step();
    EXPECT_NEAR(marker->localPosition().x, 400, 0.05f);
    EXPECT_NEAR(marker->localPosition().y, 300, 0.05f);
    EXPECT_EQ(marker->localPosition().z, 0);
}

TEST_F(MarkerTest, ItIsNotClampedOffScreen) {
    enemy->setPosition({0, 0, 10});
    h.step();
    camera->object().setEulerAngles({0, 90, 0});  // the enemy is now far off to the left
    h.step();
    // The expected value comes from the camera's own projection, so a marker held back at -400 or
    // 400 would fail here.
    Vec3 v = camera->worldToViewport(enemy->position());
    EXPECT_NEAR(marker->localPosition().x, v.x * 800 - 400, 0.01f);
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(MarkerTest, ItGoesWithItsEnemy) {
    enemy->setPosition({0, 0, 10});
    h.step();
    // The marker still holds its reference when the enemy leaves the scene, and must notice that
    // on the next frame. It is only deactivated, so the test can still read it.
    h.scene().remove(*enemy);
    h.step();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(MarkerTest, AMarkerWithoutAnEnemyIsReported) {
    // An unset reference is a setup mistake, unlike a removed enemy: it goes to the log and the
    // marker stays active.
    marker->get<EnemyIndicatorController>()->Enemy = ObjectRef();
    h.step();
    EXPECT_TRUE(h.log().contains("Enemy"));
    EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
}  // namespace iron::test
