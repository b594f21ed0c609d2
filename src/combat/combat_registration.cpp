// Registration of the combat components, and of the platform modules their fields refer to.
#include "combat/combat.h"
#include "combat/combat_checks.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "vehicle/vehicle_hooks.h"

namespace iron {

namespace {

template <class T>
void add(const char* name) {
    registry().add<T>(name, [](TypeBuilder<T>& t) { T::describe(t); });
}

}  // namespace

void registerCombatComponents() {
    registerAudioComponents();
    registerUiComponents();
    registerVisualComponents();
    registerPhysicsComponents();
    registerTracksComponents();
    registerAnimComponents();
    add<ApplyDamage>("ApplyDamage");
    add<DamageController>("DamageController");
    add<DeadReplacementEffectHandler>("DeadReplacementEffectHandler");
    add<EnemyTankAI>("EnemyTankAI");
    add<MechAIController>("MechAIController");
    add<EnemyStatsEnabler>("EnemyStatsEnabler");
    add<EnemyIndicatorController>("EnemyIndicatorController");
    add<EnemySpawner>("EnemySpawner");
    add<RotateFlareHolder>("RotateFlareHolder");
    add<HeliFanRotation>("HeliFanRotation");
    add<ShakeCamera>("ShakeCamera");
    add<Disabler>("Disabler");
    add<LerpTesting>("LerpTesting");
    add<PlayerHitFeedback>("PlayerHitFeedback");
    registerCombatChecks();

    // The robot's shells carry an ApplyDamage: gone at their first contact or in their time.
    vehicle_hooks::setShellLaunchedHook([](SceneObject& shell, float lifetime) {
        return ApplyDamage::makeShortLived(shell, lifetime);
    });
}

}  // namespace iron
