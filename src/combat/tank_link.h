// The combat code's hold on the tracked-vehicle controller's drive and main gun components.
#pragma once

namespace iron {

class Component;
class SceneObject;

namespace tank_link {

/// The drive / main gun component on `object`, or null when it carries none.
Component* drive(SceneObject& object);
Component* gun(SceneObject& object);
/// The object carries the tracked-vehicle controller's main gun component.
bool hasGun(const SceneObject& object);

/// The drive's three inputs.
void setInputs(Component& drive, float throttle, float brake, float steering);
void setThrottle(Component& drive, float throttle);
void setBrake(Component& drive, float brake);
void setSteering(Component& drive, float steering);

/// The gun's main gun object (turret and barrel), whose world rotation aims it; or null.
SceneObject* mainGun(Component& gun);
/// Fires one shell when the gun is loaded and has ammunition; otherwise nothing happens.
void fire(Component& gun);

/// Switches off the main gun component and then the drive component of `object`, where it
/// carries them; a missing one is skipped.
void switchOffGunAndDrive(SceneObject& object);

}  // namespace tank_link
}  // namespace iron
