// MechAIController: sleep and wake, guard, chase, pursue, attack, the volley, sounds, provocation
// and death.
#include "combat/mech_ai_controller.h"

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "combat/apply_damage.h"
#include "combat_fixture.h"
#include "platform/anim/animation_player.h"
#include "platform/physics/physics.h"
#include "platform/visual/light.h"
#include "vehicle/transformer.h"

namespace iron::test {
namespace {

// A grey given to the status light before the mech runs. The mech sets green or red, so finding
// this colour means that it has not touched the light.
const Color kUnset(0.5f, 0.5f, 0.5f, 1);

// One physics tick per frame, so a step is a tick of 0.02 s.
class MechTest : public CombatTest {
  protected:
    // Starts with the player 100 units away, past the listening range of 40, so the mech sleeps
    // until a test moves the player closer.
    MechTest() : CombatTest(0.02f) {
        makeManager();
        makePlayer({0, 0, 100});
        bullet = makeTemplate("MechBullet");
        // The template is reached through a const reference, so the cast is needed to give it its
        // parts. That happens before any volley, so every bullet made from it has them.
        auto& root = const_cast<SceneObject&>(*bullet.get());
        root.add<Body>().useGravity = false;
        root.add<CapsuleCollider>();
        auto& ad = root.add<ApplyDamage>();
        ad.damage = 10;
        ad.BurnEffect = makeTemplate("Burn");

        SceneObject& o = h.make("Mech");
        o.setTag("Enemy");
        // Physics does not push a kinematic body, so every change of position in these tests comes
        // from the mech's own movement.
        o.add<Body>().isKinematic = true;
        anim = &o.add<AnimationPlayer>();
        anim->clips = {"Run_InPlace", "ShootBigCanon_A", "Hit"};
        source = &o.add<AudioSource>();
        // The controller is handed no reference to the torso; the tests of the sweep rely on it
        // reaching "Body" through this chain of children.
        SceneObject& pelvis = h.make("Pelvis", &h.make("Root", &h.make("Mech", &o)));
        torso = &h.make("Body", &pelvis);
        flash = &h.make("MuzzleFlash", &o);
        flash->setActive(false);
        SceneObject& r = h.make("MuzzleR", &o);
        // The volley test repeats these muzzle offsets, (1, 3, 1) and (-1, 3, 1), when it works
        // out the expected directions.
        r.setLocalPosition({1, 3, 1});
        SceneObject& l = h.make("MuzzleL", &o);
        l.setLocalPosition({-1, 3, 1});
        light = &h.make("StatusLight", &o).add<Light>();
        light->color = kUnset;
        mech = &o.add<MechAIController>();
        mech->Bullet = bullet;
        mech->BulletOutPositionR = ObjectRef(r);
        mech->BulletOutPositionL = ObjectRef(l);
        mech->StatusLight = light;
        mech->MuzzleFlash = ObjectRef(flash);
        mech->AttackDistance = 20;
        mech->ShootClip = clipNamed("shoot");
        mech->FootstepsClip = clipNamed("steps");
        mech->DamageClip = clipNamed("ouch");
        mech->KillReward = makeTemplate("Reward");
        self = &o;
    }

    void playerAt(Vec3 p) { tank->setPosition(p); }
    // Bullets are counted among the scene's roots, so they must be spawned there and not under the
    // mech.
    int bullets() { return countRoots("MechBullet"); }
    // Gives an empty name while the source has no clip, so tests can compare without checking for
    // null.
    std::string clip() const { return source->clip ? source->clip->name() : ""; }

    TemplateRef bullet;
    SceneObject* self = nullptr;
    SceneObject* torso = nullptr;
    SceneObject* flash = nullptr;
    MechAIController* mech = nullptr;
    AnimationPlayer* anim = nullptr;
    AudioSource* source = nullptr;
    Light* light = nullptr;
};

// Where the player stands on the mech's first tick, and what that tick does.
struct StateCase {
    const char* what;
    float distance;
    bool wakes;
    bool hunts;
    bool moves;
    Color light;
    const char* anim;
    bool reached;
};

class MechStateTest : public MechTest, public testing::WithParamInterface<StateCase> {};

// The mech stands at the origin with the player on +Z, so a positive z is enough to show that it
// moved.
TEST_P(MechStateTest, OneTickAtEachDistance) {
    const StateCase& c = GetParam();
    playerAt({0, 0, c.distance});
    h.step(1);
    EXPECT_EQ(mech->StartHunt, c.wakes);
    EXPECT_EQ(mech->HuntPlayer, c.hunts);
    EXPECT_EQ(self->position().z > 0, c.moves);
    EXPECT_EQ(light->color, c.light);
    EXPECT_EQ(anim->currentClip(), c.anim);
    EXPECT_EQ(mech->reached, c.reached);
}

// Both limits are strict. At exactly 40 the mech sleeps on; at exactly 20 it stops and turns its
// light red, but only closer than that does it count as having reached the player and play the
// shooting clip.
INSTANTIATE_TEST_SUITE_P(
    Table, MechStateTest,
    testing::Values(
        StateCase{"Asleep", 100, false, false, false, kUnset, "", false},
        // Exactly at listening range it neither wakes nor sweeps.
        StateCase{"AtListenRange", 40, false, false, false, kUnset, "", false},
        StateCase{"ClosingIn", 30, true, true, true, Color::green(), "Run_InPlace", false},
        StateCase{"AtAttackDistance", 20, true, true, false, Color::red(), "", false},
        StateCase{"Attacking", 10, true, true, false, Color::red(), "ShootBigCanon_A", true}),
    [](const testing::TestParamInfo<StateCase>& p) { return std::string(p.param.what); });

// The sweep runs at 20 degrees a second: 60 after 150 ticks. It then reverses, and 75 more ticks,
// or 1.5 s, bring it back to 30.
TEST_F(MechTest, AsleepItSweepsItsTorsoEveryThreeSeconds) {
    h.step(150);  // 3 s
    EXPECT_NEAR(mech->rot, 60, 0.5f);
    EXPECT_TRUE(torso->localRotation() == Quat::euler(mech->rot, 180, 0));
    h.step(75);
    EXPECT_EQ(mech->direction, -1);
    EXPECT_NEAR(mech->rot, 30, 1.0f);
    EXPECT_EQ(self->position(), Vec3(0, 0, 0));
}

// Each tick moves the mech by a hundredth of the remaining gap, so from the origin (0, 10, 30)
// gives (0, 0.1, 0.3). The second tick starts from there and covers slightly less.
TEST_F(MechTest, ClosingInCoversOnePercentATickAlsoInHeight) {
    playerAt({0, 10, 30});
    h.step(1);
    EXPECT_NEAR(self->position().y, 0.1f, 1e-4f);
    EXPECT_NEAR(self->position().z, 0.3f, 1e-4f);
    Vec3 before = self->position();
    h.step(1);
    Vec3 expected = before + (Vec3(0, 10, 30) - before) * 0.01f;
    EXPECT_NEAR((self->position() - expected).length(), 0, 1e-4f);
    EXPECT_EQ(clip(), "steps");
    EXPECT_TRUE(source->isPlaying());
    // Kept at 30 units for 3 s: never within attack distance, so it never fires.
    for (int i = 0; i < 150; ++i) {
        // Moving the player along with the mech keeps the gap from shrinking, which would
        // otherwise bring it within AttackDistance during the loop.
        playerAt(self->position() + Vec3(0, 0, 30));
        h.step(1);
    }
    // The fire timer has passed its 2 s and still no bullet is out: time alone does not fire, the
    // player must have been reached.
    EXPECT_GT(mech->loadingTime, 2.5f);
    EXPECT_EQ(bullets(), 0);
}

// The sleep has already filled the timer, so the first tick in range fires one volley, two
// bullets. The timer then starts afresh: 99 ticks are 1.98 s, too few, and three more pass the 2
// s.
TEST_F(MechTest, TheFirstShotComesAtOnceWhenItReachesAttackDistanceAfterTwoSeconds) {
    h.step(150);  // 3 s asleep: the fire timer grows from the first frame on
    playerAt({0, 0, 10});
    h.step(1);
    EXPECT_EQ(bullets(), 2);
    EXPECT_EQ(clip(), "shoot");
    h.step(99);
    EXPECT_EQ(bullets(), 2);
    h.step(3);
    EXPECT_EQ(bullets(), 4);
}

// Falling back to 30 units does not clear reached while the player stays within listening range,
// so the mech runs with its light red. A mech that had not been in range would show green there.
TEST_F(MechTest, OnceReachedItFiresOnTheRunWithItsLightRed) {
    playerAt({0, 0, 10});
    h.step(1);
    playerAt({0, 0, 30});
    h.step(1);
    EXPECT_TRUE(mech->reached);
    EXPECT_GT(self->position().z, 0);
    EXPECT_EQ(light->color, Color::red());
    EXPECT_EQ(anim->currentClip(), "Run_InPlace");
    // Brings the total to about 2.2 s, enough for one volley and too little for a second.
    h.step(110);
    EXPECT_EQ(bullets(), 2);
}

TEST_F(MechTest, BeyondListeningRangeAWokenMechStandsGuardSilentlyAndChasesSilentlyAfter) {
    playerAt({0, 0, 10});
    h.step(1);
    playerAt({0, 0, 30});
    h.step(1);  // footsteps become current
    ASSERT_EQ(clip(), "steps");
    // Past listening range the hunt is dropped, and reached with it, but StartHunt stays set. That
    // is what separates standing guard from sleeping.
    playerAt({0, 0, 100});
    Vec3 stood = self->position();
    h.step(1);
    EXPECT_TRUE(mech->StartHunt);  // never asleep again
    EXPECT_FALSE(mech->HuntPlayer);
    EXPECT_FALSE(mech->reached);
    EXPECT_EQ(light->color, Color::green());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(self->position(), stood);
    h.step(200);  // 4 s: the guard's sweep reverses after 4 s
    EXPECT_EQ(mech->direction, -1);
    // Back within range: the footsteps are still the current clip, so nothing restarts them.
    playerAt({0, 0, 30});
    h.step(5);
    EXPECT_GT(self->position().z, stood.z);
    EXPECT_EQ(light->color, Color::green());
    EXPECT_FALSE(source->isPlaying());
}

// The hit alone sets the mech running: 1 of the 100 units in one tick, the usual hundredth. It is
// still not awake, so its light stays unset. Only the player coming within 40 units wakes it and
// ends the rush.
TEST_F(MechTest, AHitWhileAsleepMakesItRushAtAFarPlayerUntilItWakes) {
    h.step(1);
    mech->ApplyDamage(10);
    EXPECT_TRUE(mech->KillPlayerDown);
    h.step(1);
    EXPECT_FALSE(mech->StartHunt);
    EXPECT_NEAR(self->position().z, 1.0f, 1e-3f);
    EXPECT_EQ(anim->currentClip(), "Run_InPlace");
    EXPECT_EQ(clip(), "steps");
    EXPECT_EQ(light->color, kUnset);
    playerAt(self->position() + Vec3(0, 0, 30));
    h.step(1);
    EXPECT_TRUE(mech->StartHunt);
    EXPECT_FALSE(mech->KillPlayerDown);
}

// Here the hit comes after waking, so the flag that waking would clear stays set. The mech then
// runs at a player it would otherwise only watch for, with the green light and the silence of a
// guard.
TEST_F(MechTest, AProvokedWokenMechRushesWhileItStandsGuard) {
    playerAt({0, 0, 30});
    h.step(1);
    mech->ApplyDamage(10);
    playerAt({0, 0, 100});
    float z = self->position().z;
    h.step(1);
    EXPECT_TRUE(mech->KillPlayerDown);  // only waking clears it, and it has woken already
    EXPECT_GT(self->position().z, z);
    EXPECT_EQ(light->color, Color::green());
    EXPECT_FALSE(source->isPlaying());
}

// The hit used to become the source's looping clip: heard over and over while the mech
// hunted, and with effects off too.
TEST_F(MechTest, EachHitIsHeardOnceOverItsStepsWhichGoOn) {
    source->loop = true;  // as in the battle: the steps loop
    // Kept 30 units away: it chases to its steps all along.
    auto chase = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            playerAt(self->position() + Vec3(0, 0, 30));
            h.step(1);
        }
    };
    chase(2);
    mech->ApplyDamage(10);
    chase(50);  // a second: longer than the hit clip
    mech->ApplyDamage(10);
    chase(50);
    std::vector<PlayedSound> hits = out.playedClip("ouch");
    ASSERT_EQ(hits.size(), 2u);
    for (const PlayedSound& hit : hits) {
        // A one-shot plays over the source without replacing its clip, so the looping steps keep
        // their place and the hit ends by itself.
        EXPECT_TRUE(hit.oneShot);
        EXPECT_FALSE(hit.loop);
        EXPECT_TRUE(hit.ended);
    }
    EXPECT_EQ(clip(), "steps");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(out.playedClip("steps").size(), 1u);  // never restarted by a hit
}

// Only the sound is switched off: damage, pop-ups and death go on as usual. The lethal hit reports
// "Destroyed" in place of its number.
TEST_F(MechTest, WithSoundOffItsHitsStepsAndShotsAreSilent) {
    setPref("Sound", 0);
    playerAt({0, 0, 30});
    h.step(2);
    mech->ApplyDamage(10);
    h.step(2);
    mech->ApplyDamage(200);
    h.step(2);
    EXPECT_EQ(out.played().size(), 0u);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(popUps(), (std::vector<std::string>{"-10", "Destroyed"}));
}

// 150 hit points less 200 leaves -50, and the two later hits do not lower it further or count
// another kill. Removal is due after 150 ticks: the mech is still there after 148 and gone after
// 151.
TEST_F(MechTest, ALethalHitKillsItOnceAndItIsRemovedThreeSecondsLater) {
    playerAt({0, 0, 10});
    h.step(1);
    mech->ApplyDamage(200);
    EXPECT_TRUE(mech->isDead);
    EXPECT_EQ(anim->currentClip(), "Hit");
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FALSE(source->isPlaying());  // no more cannon, only the last hit
    EXPECT_EQ(manager->Kills, 1);
    EXPECT_NE(h.scene().find("Reward"), nullptr);
    mech->ApplyDamage(50);
    mech->ApplyDamage(50);
    EXPECT_FLOAT_EQ(mech->HitPoints, -50);
    EXPECT_EQ(manager->Kills, 1);
    h.step(1);
    EXPECT_EQ(popUps(), std::vector<std::string>{"Destroyed"});
    EXPECT_EQ(out.playedClip("ouch").size(), 1u);  // the lethal hit, once
    h.step(147);
    EXPECT_NE(h.scene().find("Mech"), nullptr);
    EXPECT_EQ(bullets(), 0);  // a dead mech neither moves nor fires
    EXPECT_EQ(self->position(), Vec3(0, 0, 0));
    h.step(3);
    EXPECT_EQ(h.scene().find("Mech"), nullptr);
}

TEST_F(MechTest, AVolleyFlashesForThreeFramesAndSendsTwoBulletsAtThePlayer) {
    playerAt({0, 0, 10});
    h.step(1);
    // Called directly so that the test need not wait for the fire timer. The muzzle flash then
    // stays on through two more frames and goes off in the third.
    mech->Shoot();
    ASSERT_EQ(bullets(), 2);
    EXPECT_TRUE(flash->activeSelf());
    h.step(1);
    EXPECT_TRUE(flash->activeSelf());
    h.step(1);
    EXPECT_TRUE(flash->activeSelf());
    h.step(1);
    EXPECT_FALSE(flash->activeSelf());

    std::vector<SceneObject*> shots;
    for (auto& root : h.scene().roots())
        if (root->name() == "MechBullet") shots.push_back(root.get());
    ASSERT_EQ(shots.size(), 2u);
    // The two paths meet at the player, so without this the bullets of one volley could strike
    // each other.
    EXPECT_TRUE(physics::isIgnoringCollision(*shots[0]->get<CapsuleCollider>(),
                                             *shots[1]->get<CapsuleCollider>()));
    Vec3 aim(0, 2, 10);  // the player raised by 2 along its own up
    for (SceneObject* s : shots) {
        Vec3 v = s->get<Body>()->velocity();
        EXPECT_NEAR(v.length(), 100, 0.5f);
        // The paths converge on x = 0, so a bullet moving towards +x must have left the muzzle at
        // x = -1. From (-1, 3, 1) to the aim point (0, 2, 10) the direction is (1, -1, 9).
        EXPECT_LT(angleBetween(v, aim - Vec3(v.x > 0 ? -1.0f : 1.0f, 3, 1)), 1.0f);
    }
}

// The lifetime the bullet template gives its ApplyDamage (0: none), and the one a copy lives.
struct BulletLife {
    float templateLifetime;
    float lives;
};

// gtest finds this function by its name and argument type and uses it to describe a failing case,
// instead of dumping the struct's raw bytes.
void PrintTo(const BulletLife& l, std::ostream* os) {
    *os << "template " << l.templateLifetime << " s, lives " << l.lives << " s";
}

class MechBulletTest : public MechTest, public testing::WithParamInterface<BulletLife> {};

TEST_P(MechBulletTest, ItsBulletsLiveTheirTemplatesLifetime) {
    // The lifetime has to be on the template before Shoot(), because the bullets are made from it
    // at that moment.
    const_cast<SceneObject&>(*bullet.get()).get<ApplyDamage>()->lifetime =
        GetParam().templateLifetime;
    playerAt({0, 0, 10});
    h.step(1);
    mech->Shoot();
    // Beyond listening range no further volley can start, so the count can only fall from the
    // first two.
    playerAt({0, 0, 100});  // the mech stands guard and fires no more
    // Ticks in the expected life: 3 s gives 150. The bullets must still be there one tick before
    // that and be gone two ticks after it, which leaves room for rounding.
    const int ticks = int(GetParam().lives / 0.02f);
    h.step(ticks - 1);
    EXPECT_EQ(bullets(), 2);
    h.step(3);
    EXPECT_EQ(bullets(), 0);
}

// A template lifetime of 0 means that the bullets fall back to kBulletLifetime; 3 is kept as it
// is.
INSTANTIATE_TEST_SUITE_P(TemplateLifetimes, MechBulletTest,
                         testing::Values(BulletLife{0, ApplyDamage::kBulletLifetime},
                                         BulletLife{3, 3}),
                         [](const auto& i) {
                             return "template" + std::to_string(int(i.param.templateLifetime));
                         });

}  // namespace
}  // namespace iron::test
