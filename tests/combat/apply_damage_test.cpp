// ApplyDamage: the contact rule's order, the multiplier by the equipped vehicle, burn and sound,
// bullet life.
#include "combat/apply_damage.h"

#include <gtest/gtest.h>

#include "battle/player_health_controller.h"
#include "combat/damage_controller.h"
#include "combat/mech_ai_controller.h"
#include "combat_fixture.h"
#include "platform/physics/physics.h"

namespace iron::test {
namespace {

// Checks what a projectile does to the thing it touches, in two ways. Most tests hand a made-up
// contact straight to onContact on objects without physics, so the outcome depends on names, tags
// and components alone; the in-flight tests at the end let the physics world produce the contacts.
// The outcome is read from the target's HitPoints, the static PlayerHealth, the root objects named
// "Burn" and the recorded sounds. Objects are set up first, then given a frame, then hit, and
// PlayerHealth is set by the tests that read it.
class ApplyDamageTest : public CombatTest {
  protected:
    ApplyDamageTest() {
        makeManager();
        burn = makeTemplate("Burn");
        SceneObject& shell = h.make("Shell");
        shell.add<AudioSource>();
        projectile = &shell.add<ApplyDamage>();
        projectile->damage = 20;
        projectile->BurnEffect = burn;
        projectile->ExplosionClip = clipNamed("boom");
        h.step();  // the projectile finds its audio source
    }

    // Returns the object rather than its controller, so a test can both hit it and read its
    // HitPoints. It takes no frame itself.
    SceneObject& enemyTank(float hitPoints = 100) {
        SceneObject& o = h.make("EnemyTank");
        o.setTag("Enemy");
        auto& dc = o.add<DamageController>();
        dc.HitPoints = hitPoints;
        dc.ExplosionEffect = explosion;
        return o;
    }

    // Skips the physics world: the shell never moves, and one call is exactly one contact. The
    // frame afterwards lets the recorded output pick up a sound started by the contact.
    void hit(SceneObject& other, Vec3 at = {}) {
        projectile->onContact(contactWith(other, at));
        h.step();
    }

    TemplateRef burn;
    ApplyDamage* projectile = nullptr;
};

// What each kind of other object gets from one contact of a 20-damage shell with "Equiped" 0.
struct ContactCase {
    // Becomes the suffix of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char* what;
    const char* name;
    const char* tag;
    bool damageController;
    bool mech;
    // When a case has both a DamageController and a mech, this is the loss of the
    // DamageController, and the mech must lose nothing.
    float enemyLoses;   // from its DamageController or its mech health
    float playerLoses;  // from the shared player health
    int burns;
    bool boom;
};

class ContactRuleTest : public ApplyDamageTest, public testing::WithParamInterface<ContactCase> {};

// One body serves the whole table: it builds the object a row describes, hits it once and compares
// every place where damage could have gone. Checking the untouched places too catches a hit that
// lands twice, such as on both the tank and the mech health.
TEST_P(ContactRuleTest, DamagesWhatTheProtocolNamesAndBurnsTheRest) {
    const ContactCase& c = GetParam();
    // The health is static and outlives an object, so it gets a known start: the "Player" row must
    // end at 500 - 20 = 480, the others at 500.
    PlayerHealthController::PlayerHealth = 500;
    SceneObject& other = h.make(c.name);
    other.setTag(c.tag);
    DamageController* dc = nullptr;
    MechAIController* mech = nullptr;
    if (c.damageController) {
        dc = &other.add<DamageController>();
        dc->ExplosionEffect = explosion;
    }
    if (c.mech) mech = &other.add<MechAIController>();
    h.step();
    hit(other, {3, 0, 4});

    // 100 is what a new DamageController holds, since the test sets nothing; an enemy row ends at
    // 100 - 20 = 80.
    if (dc) {
        // A player's own hit points never change: it draws on the shared health.
        EXPECT_FLOAT_EQ(dc->HitPoints, other.hasTag("Player") ? 100 : 100 - c.enemyLoses);
    }
    if (mech) {
        // A new mech starts at 150, so the "EnemyMech" row ends at 130 and "EnemyWithBoth" stays
        // at 150.
        EXPECT_FLOAT_EQ(mech->HitPoints, dc ? 150 : 150 - c.enemyLoses);
    }
    EXPECT_FLOAT_EQ(PlayerHealthController::PlayerHealth, 500 - c.playerLoses);
    // Counts root objects, so a burn mark hung under the struck object would not be found here.
    EXPECT_EQ(countRoots("Burn"), c.burns);
    EXPECT_EQ(timesHeard("boom"), c.boom ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, ContactRuleTest,
    testing::Values(
        ContactCase{"EnemyTank", "T72", "Enemy", true, false, 20, 0, 0, false},
        ContactCase{"EnemyMech", "Mech", "Enemy", false, true, 20, 0, 0, false},
        // A tank test comes first: an enemy with both takes the hit on its DamageController.
        ContactCase{"EnemyWithBoth", "Odd", "Enemy", true, true, 20, 0, 0, false},
        ContactCase{"BareEnemy", "Turret", "Enemy", false, false, 0, 0, 1, true},
        ContactCase{"Player", "Tank", "Player", true, false, 0, 20, 0, false},
        ContactCase{"BarePlayer", "Tank", "Player", false, false, 0, 0, 1, true},
        ContactCase{"Building", "Hangar", "Untagged", false, false, 0, 0, 1, true},
        // A mech on something not tagged "Enemy" is scenery to a shell.
        ContactCase{"UntaggedMech", "Statue", "Untagged", false, true, 0, 0, 1, true},
        ContactCase{"Terrain", "Terrain", "Untagged", false, false, 0, 0, 0, true},
        // The terrain test is on the name: a "Terrain" tagged otherwise is still the terrain.
        ContactCase{"TerrainTaggedEnemy", "Terrain", "Enemy", false, false, 0, 0, 0, true}),
    [](const testing::TestParamInfo<ContactCase>& p) { return std::string(p.param.what); });

// With 2 stored, the enemy loses 20 * 3 = 60 and goes from 100 to 40, while the player's tank
// loses the plain 20, from 500 to 480. With 0 stored the next hit is 20 * 1, from 40 to 20.
TEST_F(ApplyDamageTest, TheEquippedVehicleMultipliesHitsOnEnemiesOnly) {
    setPref("Equiped", 2);
    PlayerHealthController::PlayerHealth = 500;
    SceneObject& enemy = enemyTank();
    // Fills the fixture's tank pointer, used from here on; that tank comes without a
    // DamageController, so the test adds one.
    makePlayer();
    tank->add<DamageController>().ExplosionEffect = explosion;
    h.step();
    hit(enemy);
    hit(*tank);
    EXPECT_FLOAT_EQ(enemy.get<DamageController>()->HitPoints, 40);
    EXPECT_FLOAT_EQ(PlayerHealthController::PlayerHealth, 480);
    // Read at every contact, not kept.
    setPref("Equiped", 0);
    hit(enemy);
    EXPECT_FLOAT_EQ(enemy.get<DamageController>()->HitPoints, 20);
}

// Used as it stands, -3 would give a multiplier of -2 and heal the enemy; the expected 80 is one
// plain hit of 20.
TEST_F(ApplyDamageTest, ANegativeStoredVehicleCountsAsVehicleZeroWithAWarning) {
    setPref("Equiped", -3);
    SceneObject& enemy = enemyTank();
    h.step();
    hit(enemy);
    EXPECT_FLOAT_EQ(enemy.get<DamageController>()->HitPoints, 80);
    EXPECT_TRUE(h.log().contains("\"Equiped\" -3"));
}

TEST_F(ApplyDamageTest, TheBurnEffectStandsAtTheFirstContactPointUnturned) {
    SceneObject& rock = h.make("Rock");
    // The rock is turned so that a mark copying the rotation of what it lies on would fail the
    // identity check below.
    rock.setEulerAngles({0, 45, 0});
    h.step();
    Contact c = contactWith(rock, {1, 2, 3});
    // A second point far from the first shows which one is used: an average or the last point
    // would not give (1, 2, 3).
    c.points.push_back({{9, 9, 9}, Vec3::up()});
    projectile->onContact(c);
    // There is no frame between the contact and this search, so the mark has to be made inside
    // onContact.
    SceneObject* mark = h.scene().find("Burn");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->position(), Vec3(1, 2, 3));
    EXPECT_TRUE(mark->rotation() == Quat::identity());
    EXPECT_EQ(mark->parent(), nullptr);
}

// The same setting does silence the damage clip of a DamageController, so the two sounds follow
// different rules.
TEST_F(ApplyDamageTest, TheExplosionSoundIgnoresTheSoundSetting) {
    setPref("Sound", 0);
    SceneObject& rock = h.make("Rock");
    hit(rock);
    EXPECT_EQ(timesHeard("boom"), 1u);
}

// Without makeShortLived nothing ends the projectile: two hits take 100 to 60, and after 600 more
// frames, ten seconds, the shell is still there.
TEST_F(ApplyDamageTest, AShellHandlesEveryContactAndStays) {
    SceneObject& enemy = enemyTank();
    h.step();
    hit(enemy);
    hit(enemy);
    h.step(600);
    EXPECT_FLOAT_EQ(enemy.get<DamageController>()->HitPoints, 60);
    EXPECT_NE(h.scene().find("Shell"), nullptr);
}

TEST_F(ApplyDamageTest, AShortLivedBulletIsGoneAfterItsFirstContact) {
    SceneObject& bullet = h.make("Bullet");
    auto& ad = bullet.add<ApplyDamage>();
    ad.damage = 20;
    ad.BurnEffect = burn;
    ApplyDamage::makeShortLived(bullet);
    SceneObject& enemy = enemyTank();
    h.step();
    // Two contacts that begin in the same physics step: only the first one counts.
    ad.onContact(contactWith(enemy));
    // No frame runs between the two calls, so the bullet still exists for the second one and has
    // to remember that it is spent; otherwise the enemy would be at 60.
    ad.onContact(contactWith(enemy));
    EXPECT_FLOAT_EQ(enemy.get<DamageController>()->HitPoints, 80);
    // With no audio source and no clip there is nothing to wait for, so one frame is enough to
    // remove it. The reference to its component must not be used after this.
    h.step();
    EXPECT_EQ(h.scene().find("Bullet"), nullptr);
}

TEST_F(ApplyDamageTest, AShortLivedBulletStaysUntilItsExplosionIsHeard) {
    SceneObject& bullet = h.make("Bullet");
    bullet.add<AudioSource>();
    auto& ad = bullet.add<ApplyDamage>();
    ad.BurnEffect = burn;
    // Half a second is 30 frames of 1/60 s. The bullet must still be there after 29 and be gone
    // after 31, which leaves a frame of slack on either side.
    ad.ExplosionClip = clipNamed("crack", 0.5f);
    ApplyDamage::makeShortLived(bullet);
    SceneObject& rock = h.make("Rock");
    h.step();
    ad.onContact(contactWith(rock));
    h.step(29);
    EXPECT_NE(h.scene().find("Bullet"), nullptr);
    h.step(2);
    EXPECT_EQ(h.scene().find("Bullet"), nullptr);
    EXPECT_EQ(timesHeard("crack"), 1u);
}

// The lifetime is 60 frames. Thirty pass, then 600 at time scale 0 that must not count, then 35
// more: 65 in all, just past the end.
TEST_F(ApplyDamageTest, AShortLivedBulletThatTouchesNothingGoesAfterItsLifetimeOfScaledTime) {
    SceneObject& bullet = h.make("Bullet");
    bullet.add<ApplyDamage>().BurnEffect = burn;
    ApplyDamage::makeShortLived(bullet, 1.0f);
    h.step(30);
    h.time().setTimeScale(0);
    h.step(600);
    EXPECT_NE(h.scene().find("Bullet"), nullptr);
    h.time().setTimeScale(1);
    h.step(35);
    EXPECT_EQ(h.scene().find("Bullet"), nullptr);
}

// The same rule through the physics world: a bullet flying into a tank and into the ground.
class ApplyDamageInFlightTest : public CombatTest {
  protected:
    // A frame is 0.02 s here, so the step counts below turn into flight times: 20 steps are 0.4 s.
    ApplyDamageInFlightTest() : CombatTest(0.02f) { makeManager(); }

    // Gravity is off, so the bullet flies straight and its time of arrival is distance over speed.
    // It starts at rest, which makes the velocity change its whole speed.
    SceneObject& fire(Vec3 from, Vec3 velocity) {
        SceneObject& b = h.make("Bullet");
        b.setPosition(from);
        b.add<Body>().useGravity = false;
        b.add<SphereCollider>().radius = 0.1f;
        auto& ad = b.add<ApplyDamage>();
        ad.damage = 15;
        ad.BurnEffect = makeTemplate("Burn");
        ApplyDamage::makeShortLived(b);
        b.get<Body>()->addVelocityChange(velocity);
        return b;
    }
};

TEST_F(ApplyDamageInFlightTest, ABulletHitsATankOnceAndIsGone) {
    SceneObject& t = h.make("T72");
    t.setTag("Enemy");
    t.setPosition({0, 0, 10});
    t.add<BoxCollider>().size = {2, 2, 2};
    auto& dc = t.add<DamageController>();
    dc.ExplosionEffect = explosion;
    fire({0, 0, 0}, {0, 0, 50});
    // The near face is at z = 9 and the bullet's radius is 0.1, so they meet after 8.9 / 50, about
    // 0.18 s. The rest of the 0.4 s would show a second hit, as a lower HitPoints or another
    // pop-up.
    h.step(20);
    EXPECT_FLOAT_EQ(dc.HitPoints, 85);
    EXPECT_EQ(h.scene().find("Bullet"), nullptr);
    EXPECT_EQ(popUps(), std::vector<std::string>{"-15"});
}

TEST_F(ApplyDamageInFlightTest, ABulletOnTheGroundBurnsNothingAndOnAWallLeavesAMark) {
    SceneObject& ground = h.make("Terrain");
    ground.setPosition({0, -1, 0});
    ground.add<BoxCollider>().size = {100, 1, 100};
    SceneObject& wall = h.make("Wall");
    wall.setPosition({10, 2, 0});
    wall.add<BoxCollider>().size = {1, 4, 4};
    // The ground's top is at y = -0.5, reached in under 0.1 s. Starting at z = -6 keeps this
    // bullet clear of the wall and of the other one.
    fire({0, 2, -6}, {0, -30, 0});
    // The wall's near face is at x = 9.5, where the single mark is expected; the bullet gets there
    // in about 0.31 s of the 0.6 s run.
    fire({0, 2, 0}, {30, 0, 0});
    h.step(30);
    EXPECT_EQ(h.scene().find("Bullet"), nullptr);
    ASSERT_EQ(countRoots("Burn"), 1);
    EXPECT_NEAR(h.scene().find("Burn")->position().x, 9.5f, 0.2f);
}

TEST_F(ApplyDamageInFlightTest, ABulletStayingForItsExplosionIsNoLongerAColliderOrARayTarget) {
    SceneObject& wall = h.make("Wall");
    wall.setPosition({10, 0, 0});
    wall.add<BoxCollider>().size = {1, 4, 4};
    SceneObject& b = fire({0, 0, 0}, {30, 0, 0});
    // Source and clip are added before the first frame, so they are in place when the bullet
    // strikes. The two-second clip keeps it in the scene long enough for the checks below.
    b.add<AudioSource>();
    b.get<ApplyDamage>()->ExplosionClip = clipNamed("crack", 2.0f);
    h.step(25);  // it struck the wall at about 0.3 s
    ASSERT_EQ(h.scene().find("Bullet"), &b) << "it stays to be heard";
    EXPECT_EQ(timesHeard("crack"), 1u);
    const Vec3 struck = b.position();
    // The wall's face at 9.5 less the bullet's radius of 0.1.
    EXPECT_NEAR(struck.x, 9.4f, 0.2f);
    EXPECT_FALSE(b.get<SphereCollider>()->isInWorld());

    // A ray straight down through the spent bullet finds nothing, and a crate dropped onto it
    // falls through.
    RayHit hit;
    // The ray starts 3 above the bullet and is 6 long, so it passes right through the place where
    // the bullet stands.
    EXPECT_FALSE(physics::rayCast(h.scene(), struck + Vec3(0, 3, 0), {0, -1, 0}, 6, hit))
        << (hit.collider ? hit.collider->object().name() : "");
    SceneObject& crate = h.make("Crate");
    // The crate is 0.2 wide, so moving it 0.1 back keeps it 0.1 clear of the wall, which could
    // otherwise hold it by friction, yet still over the bullet.
    crate.setPosition(struck + Vec3(-0.1f, 1, 0));
    crate.add<Body>();
    crate.add<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    h.step(40);
    // It starts 1 above the bullet, so it must fall more than 3 in 0.8 s; resting on the bullet it
    // would still be above it.
    EXPECT_LT(crate.position().y, struck.y - 2) << "nothing held it up";
    EXPECT_NEAR(b.position().x, struck.x, 1e-4f) << "it stays where it struck";
    // That makes 125 frames, 2.5 s in all, past the end of a two-second clip begun at about 0.31
    // s.
    h.step(60);
    EXPECT_EQ(h.scene().find("Bullet"), nullptr) << "gone once its explosion is over";
}

}  // namespace
}  // namespace iron::test
