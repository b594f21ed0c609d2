// MechAIController: the mech's decision procedure per physics tick, its volley, its hits and death.
#include "combat/mech_ai_controller.h"

#include <string>

#include "combat/apply_damage.h"
#include "combat/battle_link.h"
#include "combat/hit_mechanics.h"
#include "combat/player_target.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/visual/light.h"
#include "progress/saved_progress.h"

namespace iron {

namespace {

// Compares the resources behind the two references, so separate references to one clip count as
// the same.
bool sameClip(const MediaRef& a, const MediaRef& b) {
    return a.resource() == b.resource();
}

}  // namespace

void MechAIController::onFirstFrame() {
    loadingTime = 0;
    // The health at the first frame becomes the full mark, which the aimed-enemy panel uses as its
    // bar's maximum. A value set in TotalHitPoints beforehand is overwritten.
    TotalHitPoints = HitPoints;
    Body = ObjectRef(object().findChild(kBodyPath));
    thisAnimation = object().get<AnimationPlayer>();
    ThisSource = object().get<AudioSource>();
    // The fields Body and distance hide the type and the function of the same names, so those two
    // are written with iron:: here.
    rb = object().get<iron::Body>();
    player_target::fill(PlayerTransform, "MechAIController on " + object().path());
    // What the mech cannot do without is said once here; each tick then skips what is missing.
    std::string where = "MechAIController on " + object().path() + ": ";
    if (!Body) log::error(where + "no torso at \"" + kBodyPath + "\"");
    if (!thisAnimation) log::error(where + "no AnimationPlayer");
    if (!ThisSource) log::error(where + "no AudioSource");
    if (!rb) log::error(where + "no physics Body");
}

void MechAIController::onPhysicsTick() {
    float dt = frameTime().delta();
    // The reload timer runs in every state, even with no player, so a mech that has waited longer
    // than ReloadSeconds fires on the first tick that gets as far as the volley.
    loadingTime += dt;
    SceneObject* player = player_target::current(PlayerTransform);
    if (!player) return;  // no player to sense (said on the first frame)
    Vec3 p = player->position();
    distance = iron::distance(object().position(), p);

    // A provoked mech rushes at a player beyond listening range, awake or not.
    if (KillPlayerDown && distance > ListenRange && !isDead) {
        closeIn(p, dt);
        face(p, 5, dt);
        playClip("Run_InPlace");
        playSound(FootstepsClip);
    }

    // StartHunt latches: once the player has come within ListenRange the mech stays awake, and
    // neither of these branches runs again. At exactly ListenRange a sleeping mech does nothing
    // here.
    if (distance < ListenRange && !StartHunt) {
        StartHunt = true;
        KillPlayerDown = false;
    } else if (distance > ListenRange && !StartHunt) {
        sweepTorso(3, dt);
    }
    if (!StartHunt) return;

    if (distance > ListenRange) {
        if (!isDead) {
            setLight(Color::green());
            HuntPlayer = false;
            holdStill();
            showMuzzleFlash(false);
            if (AudioSource* s = ThisSource.get()) s->stop();
            sweepTorso(4, dt);
            // Forgets that the player was ever in attack distance, so after a return into
            // listening range the mech must close in again before it may fire on the run.
            reached = false;
        }
    } else if (!isDead) {
        setLight(Color::red());
        HuntPlayer = true;
    }
    // From here on the player is within ListenRange and the mech is awake and alive.
    if (!HuntPlayer || isDead) return;

    if (distance > AttackDistance) {
        playSound(FootstepsClip);
        closeIn(p, dt);
        face(p, 2, dt);
        playClip("Run_InPlace");
        showMuzzleFlash(false);
        // On the first approach the mech holds its fire, and green replaces the red set earlier in
        // this tick. Once it has been inside AttackDistance it goes on shooting while it chases,
        // until the player leaves ListenRange.
        if (!reached) {
            setLight(Color::green());
            return;
        }
    } else if (distance < AttackDistance) {
        reached = true;
        playSound(ShootClip);
        face(p, 2, dt);
        holdStill();
        playClip("ShootBigCanon_A");
    } else {
        return;  // exactly at attack distance
    }

    setLight(Color::red());
    if (loadingTime > ReloadSeconds) {
        loadingTime = 0;
        Shoot();
    }
}

// At 20 degrees a second a period of 3 turns the torso about 60 degrees before it swings back, and
// a period of 4 about 80. Both sweeps share counter, direction and rot, so a change of period
// carries on from the current angle.
void MechAIController::sweepTorso(float period, float dt) {
    counter += dt;
    if (counter > period) {
        counter = 0;
        direction = -direction;
    }
    rot += dt * 20 * float(direction);
    if (SceneObject* torso = Body.get()) torso->setLocalEulerAngles(Vec3(rot, 180, 0));
}

// Each tick covers a share of the distance still left, so the mech is fastest far away, and a
// larger RunSpeed makes it slower. With dt 0.02 and RunSpeed 2 the share is 0.01: 0.5 units when
// the player is 50 away.
void MechAIController::closeIn(Vec3 player, float dt) {
    // Straight at the player in all three axes, past the physics body on purpose.
    object().setPosition(lerpClamped(object().position(), player, dt / RunSpeed));
}

// Turns by dt × rate of the remaining angle: at dt 0.02 a rate of 5 gives a tenth, a rate of 2 a
// twenty-fifth. The height difference is kept in targetPoint, so the whole mech tilts toward a
// player above or below it.
void MechAIController::face(Vec3 player, float rate, float dt) {
    targetPoint = player - object().position();
    targetRotation = Quat::lookRotation(targetPoint, Vec3::up());
    object().setRotation(slerp(object().rotation(), targetRotation, dt * rate));
}

// The target is the object's own current position, so the request adds no travel.
void MechAIController::holdStill() {
    if (iron::Body* body = rb.get()) body->movePosition(object().position());
}

void MechAIController::playClip(const char* clip) {
    if (AnimationPlayer* anim = thisAnimation.get()) anim->play(clip);
}

void MechAIController::playSound(const Media<AudioClip>& clip) {
    // A clip starts only when it becomes current; while it stays current nothing restarts it.
    AudioSource* source = ThisSource.get();
    // onPhysicsTick asks for the same clip tick after tick; without the sameClip test each of them
    // would start it from the beginning.
    if (!source || !clip || !progress::soundOn() || sameClip(source->clip, clip)) return;
    source->setClip(clip);
    source->play();
}

void MechAIController::playHitSound() {
    AudioSource* source = ThisSource.get();
    if (source && DamageClip && progress::soundOn()) source->playOneShot(DamageClip);
}

void MechAIController::setLight(Color color) {
    if (Light* light = StatusLight.get()) light->color = color;
}

void MechAIController::showMuzzleFlash(bool on) {
    if (SceneObject* flash = MuzzleFlash.get()) flash->setActive(on);
}

// The flash starts before the player is looked up, so it runs even when there is nobody to aim at
// and no bullet leaves.
void MechAIController::Shoot() {
    startRoutine(MuzzleToggle());
    SceneObject* player = player_target::current(PlayerTransform);
    if (!player) return;
    // The point lies 2 units along the player's own up axis, so it leans with a tilted player.
    // Both muzzles turn to it, and their lines of fire meet there.
    Vec3 aim = player->position() + player->up() * 2.0f;
    SceneObject& right = IRON_REQUIRED(BulletOutPositionR);
    SceneObject& left = IRON_REQUIRED(BulletOutPositionL);
    right.lookAt(aim);
    left.lookAt(aim);
    // The muzzles must be turned by now: fireBullet takes the bullet's rotation and its direction
    // of flight from them.
    SceneObject& r = fireBullet(right);
    SceneObject& l = fireBullet(left);
    // The twin bullets leave side by side; they must not knock each other off course.
    auto* rc = r.getInChildren<CapsuleCollider>();
    auto* lc = l.getInChildren<CapsuleCollider>();
    if (rc && lc) physics::ignoreCollision(*rc, *lc);
}

SceneObject& MechAIController::fireBullet(SceneObject& muzzle) {
    SceneObject& bullet =
        scene()->copy(IRON_REQUIRED(Bullet), muzzle.position(), muzzle.rotation());
    // Our bullets must not lie around dealing damage: gone at their first contact or at the end
    // of their template's lifetime.
    ApplyDamage::makeShortLived(bullet);
    if (iron::Body* body = bullet.getInChildren<iron::Body>())
        body->addVelocityChange(muzzle.forward() * BulletSpeed);
    return bullet;
}

// Runs over three frame waits beside the ticks, and its last step leaves the flash off.
Routine MechAIController::MuzzleToggle() {
    for (int i = 0; i < 3; ++i) {
        showMuzzleFlash(true);
        co_await nextFrame();
        showMuzzleFlash(false);
    }
}

void MechAIController::ApplyDamage(float damage) {
    const hits::Hit hit = hits::take(HitPoints, damage);
    if (hit == hits::Hit::Ignored) return;
    // Every hit that counts provokes the mech, the killing one included; the isDead test keeps a
    // dead one from rushing.
    KillPlayerDown = true;
    hits::showEnemyHit(hit, damage);
    if (hit != hits::Hit::Destroyed) {
        // Heard once over the footsteps or the cannon, which go on: as the source's own clip
        // the hit would loop with them.
        playHitSound();
        return;
    }
    // Ticks go on until the object is removed, and this flag is what stops them from chasing,
    // turning and shooting.
    isDead = true;
    holdStill();
    playClip("Hit");
    // The removal is delayed, so the object is still there for the "Hit" animation and for the
    // steps below.
    scene()->removeAfter(object(), kRemoveDelay);
    showMuzzleFlash(false);
    // The dead mech falls silent but for the last hit.
    if (AudioSource* s = ThisSource.get()) s->stop();
    // Comes after the stop, which can then only end what was playing before.
    playHitSound();
    // hits::take reports Destroyed on one hit only while the health stays down, so the kill is
    // counted and the reward dropped once.
    battle_link::killsIncrement();
    hits::dropReward(*this, KillReward);
}

void MechAIController::describe(TypeBuilder<MechAIController>& t) {
    t.field("thisAnimation", &MechAIController::thisAnimation);
    t.field("ThisSource", &MechAIController::ThisSource);
    // Firing fetches the bullet and both muzzles through IRON_REQUIRED. KillReward is optional:
    // without it the dead mech drops nothing.
    t.field("Bullet", &MechAIController::Bullet, FieldFlag::Required);
    t.field("KillReward", &MechAIController::KillReward);
    t.field("BulletOutPositionR", &MechAIController::BulletOutPositionR, FieldFlag::Required);
    t.field("BulletOutPositionL", &MechAIController::BulletOutPositionL, FieldFlag::Required);
    t.field("PlayerTransform", &MechAIController::PlayerTransform);
    t.field("rb", &MechAIController::rb);
    t.field("HitPoints", &MechAIController::HitPoints);
    t.field("TotalHitPoints", &MechAIController::TotalHitPoints);
    t.field("RunSpeed", &MechAIController::RunSpeed);
    t.field("ListenRange", &MechAIController::ListenRange);
    t.field("AttackDistance", &MechAIController::AttackDistance);
    t.field("ReloadSeconds", &MechAIController::ReloadSeconds);
    t.field("BulletSpeed", &MechAIController::BulletSpeed);
    t.field("HuntPlayer", &MechAIController::HuntPlayer);
    t.field("StatusLight", &MechAIController::StatusLight, FieldFlag::Required);
    t.field("MuzzleFlash", &MechAIController::MuzzleFlash, FieldFlag::Required);
    t.field("Body", &MechAIController::Body);
    t.field("ShootClip", &MechAIController::ShootClip);
    t.field("FootstepsClip", &MechAIController::FootstepsClip);
    t.field("DamageClip", &MechAIController::DamageClip);
    t.field("StartHunt", &MechAIController::StartHunt);
    t.field("reached", &MechAIController::reached);
    t.field("isDead", &MechAIController::isDead);
    t.field("KillPlayerDown", &MechAIController::KillPlayerDown);
    t.field("distance", &MechAIController::distance);
    t.field("rot", &MechAIController::rot);
    t.field("counter", &MechAIController::counter);
    t.field("direction", &MechAIController::direction);
    t.field("targetPoint", &MechAIController::targetPoint);
    t.field("loadingTime", &MechAIController::loadingTime);
    t.method("ApplyDamage", &MechAIController::ApplyDamage);
    t.method("Shoot", &MechAIController::Shoot);
    t.method("MuzzleToggle", &MechAIController::MuzzleToggle);
}

}  // namespace iron
