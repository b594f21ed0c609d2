// MobileDashboard: the on-screen drive controls, fire and ammunition switch of the player's tank.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/tracks/tank_gun.h"
#include "platform/tracks/track_drive.h"

namespace iron {

/// The touch controls' side of the player's tank. The interface writes `throttle`, `brake`
/// and `steering` (or calls the Set methods from bound controls) and presses Fire and
/// ChangeAmmunition; the dashboard hands them to the vehicle it is attached to, at once and
/// again every frame tick.
class MobileDashboard : public Component {
  public:
    float throttle = 0;
    float brake = 0;
    float steering = 0;

    /// The dashboard switched on last that is still on, or null.
    static MobileDashboard* instance();

    /// Drives `vehicles[index]` from now on (the battle passes its vehicles and the equipped
    /// index). An index outside the list is reported and leaves the dashboard as it was.
    void attach(const std::vector<ObjectRef>& vehicles, int index);
    void detach();
    SceneObject* vehicle() const { return vehicle_.get(); }
    TrackDrive* drive() const { return drive_.get(); }
    TankGun* gun() const { return gun_.get(); }

    void setThrottle(float value);
    void setBrake(float value);
    void setSteering(float value);
    void fire();
    void changeAmmunition();

    void onActivate() override;
    void onFrame() override;

  private:
    void forward();
    ObjectRef vehicle_;
    Ref<TrackDrive> drive_;
    Ref<TankGun> gun_;
};

}  // namespace iron
