// Registration of the tracked-vehicle components and their designer fields.
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"

namespace iron {

// Other component groups are registered first, then the tracked-vehicle types one by one. Each
// type gets its name and a function that lists its fields and methods. The names are plain strings
// kept apart from the C++ members, so renaming a member does not change the registered name, and a
// new public field stays unregistered until a line is added here.
void registerTracksComponents() {
    registerPhysicsComponents();
    registerAudioComponents();
    registerUiComponents();
    registerVisualComponents();
    registry().add<TrackDrive>("TrackDrive", [](TypeBuilder<TrackDrive>& t) {
        // The three inputs are registered beside the tuning values. The drive clamps them on each
        // physics tick, so a throttle of 1.5 drives like 1.
        t.field("throttle", &TrackDrive::throttle);
        t.field("brake", &TrackDrive::brake);
        t.field("steering", &TrackDrive::steering);
        t.field("topSpeed", &TrackDrive::topSpeed);
        t.field("reverseSpeed", &TrackDrive::reverseSpeed);
        t.field("acceleration", &TrackDrive::acceleration);
        t.field("brakeDeceleration", &TrackDrive::brakeDeceleration);
        t.field("turnRate", &TrackDrive::turnRate);
        t.field("maxClimbAngle", &TrackDrive::maxClimbAngle);
    });
    registry().add<TankAmmunition>("TankAmmunition", [](TypeBuilder<TankAmmunition>& t) {
        // Required because TankGun::fire() refuses to shoot without a shell template.
        t.field("shell", &TankAmmunition::shell, FieldFlag::Required);
        t.field("speed", &TankAmmunition::speed);
        t.field("reloadTime", &TankAmmunition::reloadTime);
        t.field("count", &TankAmmunition::count);
        t.field("shellLifetime", &TankAmmunition::shellLifetime);
    });
    registry().add<TankGun>("TankGun", [](TypeBuilder<TankGun>& t) {
        // Only the main gun is required. Without a muzzle, shells leave from the main gun, and an
        // empty ammunition list is filled from the gun's own object when it is switched on.
        t.field("mainGun", &TankGun::mainGun, FieldFlag::Required);
        t.field("muzzle", &TankGun::muzzle);
        t.field("ammunition", &TankGun::ammunition);
        t.field("currentAmmunition", &TankGun::currentAmmunition);
        // Run-time state such as the reload clock and the last shell has no field here, as it
        // belongs to a running battle and not to the gun's setup.
        t.method("Fire", &TankGun::fire);
        t.method("ChangeAmmunition", &TankGun::changeAmmunition);
        t.method("SelectAmmunition", &TankGun::selectAmmunition);
    });
    registry().add<TankAudio>("TankAudio", [](TypeBuilder<TankAudio>& t) {
        t.field("idlePitch", &TankAudio::idlePitch);
        t.field("fullPitch", &TankAudio::fullPitch);
        // Neither clip is marked required, since startLoop() returns early for a clip that is not
        // set and the vehicle then stays without that sound.
        t.field("engineClip", &TankAudio::engineClip);
        t.field("trackClip", &TankAudio::trackClip);
        t.field("trackVolumeScale", &TankAudio::trackVolumeScale);
        t.field("engineVolume", &TankAudio::engineVolume);
    });
    registry().add<ChaseCamera>("ChaseCamera", [](TypeBuilder<ChaseCamera>& t) {
        t.field("target", &ChaseCamera::target);
        t.field("distance", &ChaseCamera::distance);
        t.field("height", &ChaseCamera::height);
        t.field("lookHeight", &ChaseCamera::lookHeight);
        t.field("smoothing", &ChaseCamera::smoothing);
    });
    registry().add<GunAimMark>("GunAimMark", [](TypeBuilder<GunAimMark>& t) {
        t.field("color", &GunAimMark::color);
        t.field("onTargetColor", &GunAimMark::onTargetColor);
        t.field("targetTag", &GunAimMark::targetTag);
    });
    registry().add<MobileDashboard>("MobileDashboard", [](TypeBuilder<MobileDashboard>& t) {
        // Inputs can be written as fields or passed through the Set methods below. The attached
        // vehicle is not a field: attach() chooses it at run time.
        t.field("throttle", &MobileDashboard::throttle);
        t.field("brake", &MobileDashboard::brake);
        t.field("steering", &MobileDashboard::steering);
        t.method("SetThrottle", &MobileDashboard::setThrottle);
        t.method("SetBrake", &MobileDashboard::setBrake);
        t.method("SetSteering", &MobileDashboard::setSteering);
        // These two take no arguments, so a plain button press can be bound to them, while the Set
        // methods each need a value.
        t.method("Fire", &MobileDashboard::fire);
        t.method("ChangeAmmunition", &MobileDashboard::changeAmmunition);
    });
}

}  // namespace iron
