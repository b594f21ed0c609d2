// The shared mechanics of the damage operations.
#include "combat/hit_mechanics.h"

#include "combat/battle_link.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/tracks/tank_gun.h"
#include "platform/tracks/track_drive.h"
#include "progress/saved_progress.h"

namespace iron::hits {

// Health already at 0 or below ends the call, so a death is reported once unless the health is
// raised again. From 30, a hit of 20 leaves 10 (Wounded), the next leaves -10, unclamped
// (Destroyed), and a third changes nothing (Ignored).
Hit take(float& health, float damage) {
    if (health <= 0) return Hit::Ignored;
    health -= damage;
    return health > 0 ? Hit::Wounded : Hit::Destroyed;
}

void playClip(const Component& owner, const Ref<AudioSource>& source, const char* sourceField,
              const Media<AudioClip>& clip) {
    if (clip && progress::soundOn()) owner.required(source, sourceField).playOneShot(clip);
}

SceneObject& attachExplosion(Component& owner, const TemplateRef& effect, const char* effectField) {
    SceneObject& o = owner.object();
    return owner.scene()->copy(owner.required(effect, effectField), o.position(), o.rotation(), &o);
}

void switchOffGunAndDrive(SceneObject& object) {
    if (TankGun* gun = object.get<TankGun>()) gun->setEnabled(false);
    if (TrackDrive* drive = object.get<TrackDrive>()) drive->setEnabled(false);
}

// An ignored hit shows nothing, and a kill passes 0 instead of its damage.
void showEnemyHit(Hit hit, float damage) {
    if (hit == Hit::Wounded) battle_link::enemyDamagePopUp(battle_link::popUpAmount(damage));
    if (hit == Hit::Destroyed) battle_link::enemyDamagePopUp(0);
}

// No parent is given, unlike in attachExplosion, so the reward does not hang on the enemy's
// object.
void dropReward(Component& enemy, const TemplateRef& reward) {
    if (const SceneObject* r = reward.get())
        enemy.scene()->copy(*r, enemy.object().position(), enemy.object().rotation());
}

}  // namespace iron::hits
