// Registration of the vehicle components, and the reset of the module's process-wide values.
#include "vehicle/vehicle.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "vehicle/vehicle_checks.h"

namespace iron {

namespace {

// Marks the fields a scene has to fill in. Fields without it are either optional, have a usable
// default or are set by the component itself.
constexpr FieldFlag kRequired = FieldFlag::Required;

void registerTransformer() {
    // checkTransformerParts asks for components by this name and casts what it gets to
    // Transformer, so the two strings have to stay the same.
    registry().add<Transformer>("Transformer", [](TypeBuilder<Transformer>& t) {
        t.field("AnimatedTank", &Transformer::AnimatedTank, kRequired);
        t.field("AnimatedRobot", &Transformer::AnimatedRobot, kRequired);
        t.field("TankObject", &Transformer::TankObject, kRequired);
        t.field("RobotObject", &Transformer::RobotObject, kRequired);
        t.field("RobotComponents", &Transformer::RobotComponents, kRequired);
        // Carries no flag, unlike RobotComponents: switching an empty list on or off does nothing,
        // while an empty RobotComponents makes forms() throw.
        t.field("TankComponents", &Transformer::TankComponents);
        t.field("TransformBtns", &Transformer::TransformBtns, kRequired);
        t.field("FadeInFadeOutImage", &Transformer::FadeInFadeOutImage, kRequired);
        // onActivate() overwrites this with the source on the transformer's own object, so a value
        // set in a scene does not last.
        t.field("thisSource", &Transformer::thisSource);
        t.field("TransformClip", &Transformer::TransformClip);
        t.field("OyeahClip", &Transformer::OyeahClip);
        // These two are for the buttons: each builds its Forms first, then hides its button, plays
        // the clip and starts the sequence.
        t.method("TankToRobotCR", &Transformer::TankToRobotCR);
        t.method("RobotToTankCR", &Transformer::RobotToTankCR);
        // These return the bare sequence: no button is hidden and no TransformClip is played, so a
        // caller that wants them uses the pair above.
        t.method("TankToRobot", &Transformer::TankToRobot);
        t.method("RobotToTank", &Transformer::RobotToTank);
        t.method("RoboFireBtn", &Transformer::RoboFireBtn);
        t.method("DisableTank_RobotComponent", &Transformer::DisableTank_RobotComponent);
    });
}

// `leftJoystick` and `rotationTarget` have no flag here, though checkTransformerParts reports them
// when unset. It does so only for robots listed in a transformer's RobotObject.
void registerWalker() {
    using C = LeftJoystickPlayerController;
    registry().add<C>("LeftJoystickPlayerController", [](TypeBuilder<C>& t) {
        t.field("Bullet", &C::Bullet, kRequired);
        t.field("groundSmoke", &C::groundSmoke);
        t.field("fireSmoke", &C::fireSmoke);
        t.field("barrelOut", &C::barrelOut, kRequired);
        t.field("leftJoystick", &C::leftJoystick);
        t.field("rotationTarget", &C::rotationTarget);
        t.field("moveSpeed", &C::moveSpeed);
        t.field("reloadSeconds", &C::reloadSeconds);
        t.field("shellSpeed", &C::shellSpeed);
        t.field("animator", &C::animator, kRequired);
        t.field("leftJoystickInput", &C::leftJoystickInput);
        t.field("rigidBody", &C::rigidBody);
        t.field("loadingTime", &C::loadingTime);
        t.field("FireClip", &C::FireClip);
        t.field("AwaitingInsClip", &C::AwaitingInsClip);
        t.field("audioSource", &C::audioSource);
        t.field("FireButton", &C::FireButton, kRequired);
        t.field("wait", &C::wait);
        t.field("waitInstructionWait", &C::waitInstructionWait);
        t.field("isPlayed", &C::isPlayed);
        t.method("FireBtn", &C::FireBtn);
        t.method("FireBtnFill", &C::FireBtnFill);
        t.method("waitAnimation", &C::waitAnimation);
        t.method("Fire", &C::Fire);
    });
}

// The orbit camera's last ray hit and its clearance state are not registered as fields; both
// belong to the running camera.
void registerCameras() {
    using M = MouseOrbitImproved;
    registry().add<M>("MouseOrbitImproved", [](TypeBuilder<M>& t) {
        // Optional, as the aim step tests the reference before it colours the image; the aim point
        // is updated without it.
        t.field("CrossHair", &M::CrossHair);
        t.field("target", &M::target);
        t.field("distance", &M::distance);
        t.field("xSpeed", &M::xSpeed);
        t.field("ySpeed", &M::ySpeed);
        t.field("yMinLimit", &M::yMinLimit);
        t.field("yMaxLimit", &M::yMaxLimit);
        t.field("dragTurn", &M::dragTurn);
        t.field("defaultSensitivity", &M::defaultSensitivity);
        t.field("defaultInvertY", &M::defaultInvertY);
        // From here on the fields are results. The body and both angles are taken from the rig on
        // its first frame, so values stored for them are replaced; to change the starting view,
        // rotate the rig.
        t.field("TargetPosition", &M::TargetPosition);
        t.field("rigidbody", &M::rigidbody);
        t.field("tempColor", &M::tempColor);
        t.field("x", &M::x);
        t.field("y", &M::y);
    });
    // Registered by name alone, with no fields or methods for a scene to set or bind.
    registry().add<BarrelLookAtTarget>("BarrelLookAtTarget");
    registry().add<CameraFollow>("CameraFollow", [](TypeBuilder<CameraFollow>& t) {
        t.field("mechTransform", &CameraFollow::mechTransform);
        t.field("pelvis", &CameraFollow::pelvis);
        t.field("offset", &CameraFollow::offset);
    });
}

void registerAuxiliary() {
    using W = ThirdPersonController;
    registry().add<W>("ThirdPersonController", [](TypeBuilder<W>& t) {
        t.field("moveSpeed", &W::moveSpeed);
        t.field("turnSpeed", &W::turnSpeed);
        // Both references are looked up again on the first frame, and the two inputs below are
        // recomputed at each physics tick before they are used. Only the two speeds are settings.
        t.field("thisRigidBody", &W::thisRigidBody);
        t.field("thisAnimator", &W::thisAnimator);
        t.field("horizontalInput", &W::horizontalInput);
        t.field("verticalInput", &W::verticalInput);
    });
    using S = CutSceneRobomaterialSet;
    registry().add<S>("CutSceneRobomaterialSet", [](TypeBuilder<S>& t) {
        t.field("RoboMaterial", &S::RoboMaterial, kRequired);
        t.field("RoboRenderer", &S::RoboRenderer, kRequired);
    });
    registry().add<Shoot>("Shoot");
}

}  // namespace

// The order matters at the front: platform types, then this module's components that refer to
// them. A new component of the module belongs in one of the four local functions, which run after
// the platform ones.
void registerVehicleComponents() {
    // The types our fields point at come first, so the references name them.
    registerAudioComponents();
    registerUiComponents();
    registerVisualComponents();
    registerInputComponents();
    registerPhysicsComponents();
    registerAnimComponents();
    registerTransformer();
    registerWalker();
    registerCameras();
    registerAuxiliary();
    // Added here so that whoever registers the components has their checks as well, without a
    // second call.
    registerVehicleChecks();
}

// The coin and shell hooks are not touched; vehicle_hooks::reset() clears those.
void resetVehicleState() {
    Transformer::PlayerIndex = 0;
    // Only the references are emptied, the components themselves are left alone. A transformer
    // sets its own again at its next activation, the orbit camera on its first frame.
    Transformer::instance.reset();
    MouseOrbitImproved::instance.reset();
}

}  // namespace iron
