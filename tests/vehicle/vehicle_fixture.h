// Code-built pieces of a battle for the vehicle tests: the transformer's world and a robot walker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/audio/audio.h"
#include "platform/engine/scene.h"
#include "platform/input/joystick.h"
#include "platform/physics/body.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "testkit/harness.h"
#include "vehicle/vehicle.h"

namespace iron::test {

/// Registers the module and puts every process-wide value back to launch state: an empty
/// in-memory preferences store, tank form, no instances, axes at rest, no minimap player.
void resetForVehicleTest();

/// The objects the transformer works on, `vehicles` of each kind, switched on and off as a
/// battle in tank form has them.
struct PlayerRig {
    Transformer* transformer = nullptr;
    std::vector<SceneObject*> tanks, robots, animatedTanks, animatedRobots, hiddenChildren;
    SceneObject* tankControls = nullptr;
    SceneObject* robotControls = nullptr;
    SceneObject* cameraRig = nullptr;  // the last of RobotComponents
    SceneObject* toRobotButton = nullptr;
    SceneObject* toTankButton = nullptr;
    Image* fade = nullptr;
};
PlayerRig buildPlayerRig(Scene& scene, int vehicles = 2);

/// A sound of `frames` samples at 44100 Hz that the null output records by `name`.
Media<AudioClip> clipNamed(const std::string& name, int frames = 441);

/// A robot with everything LeftJoystickPlayerController needs: a kinematic body without
/// gravity, an animation controller without graph, the voice and walking sources, the
/// joystick (no dead zone), the fire button with its fill image, the muzzle and a shell
/// template with a body.
struct Walker {
    SceneObject* robot = nullptr;
    LeftJoystickPlayerController* controller = nullptr;
    Body* body = nullptr;
    AnimationController* anim = nullptr;
    AudioSource* voice = nullptr;
    AudioSource* walkLoop = nullptr;
    Joystick* stick = nullptr;
    Button* fireButton = nullptr;
    Image* fill = nullptr;
    SceneObject* muzzle = nullptr;
    std::shared_ptr<SceneObject> shell;
};
/// Built switched off when `active` is false (a robot waiting for its first swap).
Walker buildWalker(Scene& scene, bool active = true);

/// Sets a touch axis and lets its smoothing catch up, so the next read gives `value`.
void setTouchAxis(const std::string& name, float value);

}  // namespace iron::test
