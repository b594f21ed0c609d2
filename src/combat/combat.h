// The combat module: projectiles and damage, destruction, enemy tanks and mechs, enemy displays,
// spawning and scenery effects.
//
// What it offers: the components ApplyDamage, DamageController, DeadReplacementEffectHandler,
// EnemyTankAI, MechAIController, EnemyStatsEnabler, EnemyIndicatorController, EnemySpawner,
// RotateFlareHolder, HeliFanRotation, ShakeCamera, Disabler and LerpTesting.
//
// Who calls it, when: `registerCombatComponents()` once at start-up (and in tests) before any
// scene is built; it registers the platform modules its fields need too. The designer attaches
// the components; projectiles call the damage operations on contact; destructions call
// GameManager::KillsIncrement and GameManager::EnemyDamagePopUp and lower
// PlayerHealthController::PlayerHealth; enemies chase the forms that Transformer lists.
//
// What it keeps process-wide: nothing of its own.
#pragma once

#include "combat/apply_damage.h"
#include "combat/damage_controller.h"
#include "combat/dead_replacement_effect_handler.h"
#include "combat/disabler.h"
#include "combat/enemy_indicator_controller.h"
#include "combat/enemy_spawner.h"
#include "combat/enemy_stats_enabler.h"
#include "combat/enemy_tank_ai.h"
#include "combat/heli_fan_rotation.h"
#include "combat/lerp_testing.h"
#include "combat/mech_ai_controller.h"
#include "combat/player_hit_feedback.h"
#include "combat/rotate_flare_holder.h"
#include "combat/shake_camera.h"

namespace iron {

/// Registers every combat component with its designer fields and callable methods, and the
/// platform components they refer to. Safe to call more than once.
void registerCombatComponents();

}  // namespace iron
