// EndPointAction: the save zone. The player's vehicle arriving in it wins the battle 7 s later.
//
// Each level's zone is switched on by the battle manager once enough enemies are destroyed.
// On the player's arrival (an object tagged "Player" entering the zone's trigger): the vehicle
// is hidden in both forms, the zone's marker (child 0) goes off, the standing robot appears,
// the transformation buttons go off, the arrival clip plays; 3 s later the explosion shows,
// 4 s after that the battle manager's `isGameComplete` is set. Waits run on game time, so a
// pause delays the win. Shells, enemies or anything else entering the zone change nothing.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"

namespace iron {

class EndPointAction : public Component {
  public:
    // ---- designer fields, in declared order
    /// The robot figure shown once the player has arrived; switched off in the scene.
    ObjectRef Robot;
    /// The explosion shown 3 s after arrival; switched off in the scene.
    ObjectRef BaseExplosionEffect;
    /// The tank/robot transformation buttons of the battle screen.
    ObjectRef TransformationBtns;

    static constexpr float kExplosionDelay = 3.0f;
    static constexpr float kCompleteDelay = 4.0f;

    void onTriggerEntry(const TriggerEntry& entry) override;

    /// The arrival sequence: runs for each arrival of the player's vehicle.
    void PlayerArrived();
    /// Explosion after 3 s, the win 4 s later (scaled time).
    Routine ArrivalRoutine();

    static void describe(TypeBuilder<EndPointAction>& t);

  private:
    /// Switches a designer-set object, or logs the missing reference and goes on, so that a
    /// gap in the scene never costs the player the win.
    void switchObject(const ObjectRef& ref, const char* field, bool on);
};

}  // namespace iron
