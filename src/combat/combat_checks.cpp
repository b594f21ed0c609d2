// The combat code's checks of designer data for `ironshift check`: the parts every enemy tank and
// mech needs on its own object.
#include "combat/combat_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/enemy_tank_ai.h"
#include "combat/mech_ai_controller.h"
#include "platform/anim/animation_player.h"
#include "platform/data/check_helpers.h"
#include "platform/data/data.h"

namespace iron {

namespace {

using check_helpers::carries;

// Each test reports on its own and none ends the loop, so one object with several faults gets a
// line for each in a single run.
void checkEnemies(GameCheckContext& c) {
    for (Component* ai : c.componentsOf("EnemyTankAI")) {
        const SceneObject& o = ai->object();
        // One report covers either part or both missing, since the two lookups share a condition.
        if (!carries(o, "TrackDrive") || !carries(o, "TankGun"))
            c.report(o,
                     "EnemyTankAI needs a TrackDrive and a TankGun on its own object: it drives "
                     "and fires "
                     "through them");
        // ApplyDamage::onContact looks at the tag first and only then for the controller, so a
        // tank with just one of the two takes no damage from a shell.
        if (!o.hasTag("Enemy") || !carries(o, "DamageController"))
            c.report(o,
                     "an enemy tank or turret carries the tag \"Enemy\" and a DamageController, or "
                     "shells "
                     "pass it by");
        // Only the length is tested, so null entries pass. The cast relies on componentsOf
        // yielding nothing but EnemyTankAI under that name.
        if (static_cast<const EnemyTankAI&>(*ai).PlayerTransform.size() < 2)
            c.report(*ai, "PlayerTransform",
                     "needs two entries (they may be null): the tank and the robot form");
    }
    for (Component* mech : c.componentsOf("MechAIController")) {
        const SceneObject& o = mech->object();
        if (!o.findChild(MechAIController::kBodyPath))
            c.report(o, "a mech needs its torso at \"Mech/Root/Pelvis/Body\" below it");
        if (!o.hasTag("Enemy"))
            c.report(o, "a mech carries the tag \"Enemy\", or shells pass it by");
        if (!carries(o, "Body") || !carries(o, "AudioSource"))
            c.report(o, "a mech needs a Body and an AudioSource on its own object");
        if (static_cast<const MechAIController&>(*mech).PlayerTransform.size() < 2)
            c.report(*mech, "PlayerTransform",
                     "needs two entries (they may be null): the tank and the robot form");
        // Without an AnimationPlayer `clips` stays null and the loop below reports all three
        // clips, so a mech lacking the component gets three lines; one whose list lacks only "Hit"
        // gets one.
        const AnimationPlayer* player = o.get<AnimationPlayer>();
        const std::vector<std::string>* clips = player ? &player->clips : nullptr;
        for (const char* clip : {"Run_InPlace", "ShootBigCanon_A", "Hit"})
            if (!clips || std::find(clips->begin(), clips->end(), clip) == clips->end())
                c.report(o, std::string(
                                "a mech needs an AnimationPlayer on its object with the clip \"") +
                                clip + "\"");
    }
}

}  // namespace

void registerCombatChecks() {
    registerGameCheck("EnemyTankAI and MechAIController parts", checkEnemies);
}

}  // namespace iron
