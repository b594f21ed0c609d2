// The mechanics every damage operation shares: hit points, the hit clip, the explosion, the kill.
//
// `DamageController` (enemy tanks, turrets and the player), `MechAIController` and the tank's
// own `EnemyTankAI::ApplyDamage` each keep their own order of steps, built from these.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/values.h"

namespace iron::hits {

enum class Hit {
    Ignored,    // the health was gone already: later hits do nothing
    Wounded,    // lowered, still above 0
    Destroyed,  // this hit took it to 0 or below
};

/// One hit of `damage` on `health`.
Hit take(float& health, float damage);
/// `clip` once on `source` when it is set and "Sound" is exactly 1 (the source is then required).
void playClip(const Component& owner, const Ref<AudioSource>& source, const char* sourceField,
              const Media<AudioClip>& clip);
/// A copy of `effect` (required) attached to the owner's object, at its pose.
SceneObject& attachExplosion(Component& owner, const TemplateRef& effect, const char* effectField);
/// The tracked-vehicle gun and drive of `object` switched off, those it carries.
void switchOffGunAndDrive(SceneObject& object);
/// The battle's pop-up of a hit on an enemy: its damage while it stands, "Destroyed" at the end.
void showEnemyHit(Hit hit, float damage);
/// A destroyed enemy's `reward` copied where it stood (optional).
void dropReward(Component& enemy, const TemplateRef& reward);

}  // namespace iron::hits
