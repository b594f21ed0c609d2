// TankGun: the main gun of a tank: reload, ammunition kinds and shells.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/physics/physics_world.h"
#include "platform/tracks/tank_ammunition.h"

namespace iron {

/// The main gun. `mainGun` is the turret or barrel object, whose world rotation aims the
/// gun (the enemy behaviour sets it); shells leave `muzzle` (the main gun when unset) along
/// its forward axis. A shot copies the current kind's shell at the muzzle, gives it the
/// kind's speed and removes it after its lifetime; the shell passes through the firing
/// vehicle's own colliders.
class TankGun : public Component {
  public:
    ObjectRef mainGun;
    ObjectRef muzzle;
    /// Kinds in switching order; left empty, the TankAmmunition components on this object.
    std::vector<Ref<TankAmmunition>> ammunition;
    int32_t currentAmmunition = 0;

    void onActivate() override;
    void onFirstFrame() override;

    /// Fires one shell of the current kind, unless the gun is switched off, reloading or out
    /// of that kind. When the firing vehicle carries the tag "Player", the "player fired" hook
    /// runs first, after those checks pass and before the shell exists. True when it fired.
    bool fire();
    /// The next kind in the list (after the last, the first). The new round has to be loaded:
    /// the gun reloads for that kind's time.
    void changeAmmunition();
    void selectAmmunition(int32_t index);

    bool isReloading() const;
    /// Seconds of game time until the gun can fire again.
    float reloadRemaining() const;
    /// Rounds of the current kind left (-1: it never runs out).
    int32_t roundsLeft() const;
    TankAmmunition* current() const;
    /// The object the gun belongs to: the nearest one up from the gun carrying a TrackDrive,
    /// else the gun's own object.
    SceneObject* vehicle() const;
    /// Where a shell fired now would go: the first solid thing along the muzzle's forward axis
    /// within the current kind's reach (speed x lifetime), the firing vehicle passed through.
    /// True with it in `hit`; false with `point` at the end of that reach.
    bool aimPoint(Vec3& point, RayHit& hit) const;
    /// The last shell fired, while it flies.
    SceneObject* lastShell() const { return lastShell_.get(); }

  private:
    /// How far the aim looks: the shell's speed times its lifetime.
    float aimReach() const;
    double readyAt_ = 0;
    ObjectRef lastShell_;
};

}  // namespace iron
