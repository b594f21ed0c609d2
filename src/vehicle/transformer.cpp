// The tank-to-robot and robot-to-tank sequences, the robot's fire button and the save-zone hide.
#include "vehicle/transformer.h"

#include <string>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/minimap/minimap.h"
#include "platform/ui/image.h"
#include "progress/battle_indices.h"
#include "vehicle/left_joystick_player_controller.h"

namespace iron {

int32_t Transformer::PlayerIndex = 0;
Ref<Transformer> Transformer::instance;

namespace {

constexpr float kAnimationSeconds = 2.5f;
constexpr float kTankRaise = 1.0f;  // the tank is put down above the robot, never into the ground
constexpr size_t kRobotHiddenChild = 3;

float frameStep() {
    return frameTime().frameStep();
}

}  // namespace

// Everything one sequence touches, looked up before anything changes: a scene with a gap in
// it gets an error line and the player keeps the form they are in.
struct Transformer::Forms {
    ObjectRef animated;  // AnimatedTank or AnimatedRobot of the equipped vehicle
    ObjectRef tank;
    ObjectRef robot;
    ObjectRef robotHiddenChild;
    ObjectRef lastRobotComponent;
    ObjectRef fade;    // the fade image's object
    ObjectRef button;  // the button shown at the end
};

namespace {

SceneObject& vehicleEntry(const Component& owner, const std::vector<ObjectRef>& list,
                          const char* field) {
    if (list.empty()) throw MissingReference(owner, field);
    const size_t e = size_t(battleVehicleIndex(owner.scene(), list.size()));
    SceneObject* o = list[e].get();
    if (!o) throw MissingReference(owner, std::string(field) + "[" + std::to_string(e) + "]");
    return *o;
}

SceneObject& entry(const Component& owner, const std::vector<ObjectRef>& list, size_t i,
                   const char* field) {
    SceneObject* o = i < list.size() ? list[i].get() : nullptr;
    if (!o) throw MissingReference(owner, std::string(field) + "[" + std::to_string(i) + "]");
    return *o;
}

}  // namespace

Transformer::Forms Transformer::forms(bool toRobot) const {
    Forms f;
    f.animated = toRobot ? vehicleEntry(*this, AnimatedTank, "AnimatedTank")
                         : vehicleEntry(*this, AnimatedRobot, "AnimatedRobot");
    f.tank = vehicleEntry(*this, TankObject, "TankObject");
    SceneObject& robot = vehicleEntry(*this, RobotObject, "RobotObject");
    f.robot = robot;
    f.robotHiddenChild = robot.child(kRobotHiddenChild);
    if (!f.robotHiddenChild)
        throw MissingReference(*this, "RobotObject child " + std::to_string(kRobotHiddenChild));
    if (RobotComponents.empty()) throw MissingReference(*this, "RobotComponents");
    f.lastRobotComponent =
        entry(*this, RobotComponents, RobotComponents.size() - 1, "RobotComponents");
    f.fade = IRON_REQUIRED(FadeInFadeOutImage).object();
    f.button = entry(*this, TransformBtns, toRobot ? 1 : 0, "TransformBtns");
    entry(*this, TransformBtns, toRobot ? 0 : 1, "TransformBtns");
    return f;
}

void Transformer::onActivate() {
    instance = this;
    thisSource = object().get<AudioSource>();
    // Every battle starts in tank form, whatever form the last one ended in.
    PlayerIndex = 0;
}

void Transformer::TankToRobotCR() {
    Forms f = forms(true);  // refuses before anything changes when the scene lacks a piece
    AudioSource& source = IRON_REQUIRED(thisSource);
    entry(*this, TransformBtns, 0, "TransformBtns").setActive(false);
    source.playOneShot(TransformClip);
    startRoutine(sequence(std::move(f), true));
}

void Transformer::RobotToTankCR() {
    Forms f = forms(false);
    AudioSource& source = IRON_REQUIRED(thisSource);
    entry(*this, TransformBtns, 1, "TransformBtns").setActive(false);
    source.playOneShot(TransformClip);
    startRoutine(sequence(std::move(f), false));
}

Routine Transformer::TankToRobot() {
    return sequence(forms(true), true);
}

Routine Transformer::RobotToTank() {
    return sequence(forms(false), false);
}

void Transformer::applyAlpha(Color color, float alpha) {
    IRON_REQUIRED(FadeInFadeOutImage).color = color.withAlpha(alpha);
}

void Transformer::setAll(const std::vector<ObjectRef>& objects, bool on) {
    for (const ObjectRef& o : objects)
        if (SceneObject* so = o.get()) so->setActive(on);
}

namespace {

// Reads a reference of a running sequence again at each step: it is empty only when the
// object was removed meanwhile, which the scene never does to these.
SceneObject& live(const Component& owner, const ObjectRef& ref, const char* what) {
    if (SceneObject* o = ref.get()) return *o;
    throw MissingReference(owner, what);
}

}  // namespace

Routine Transformer::sequence(Forms f, bool toRobot) {
    // 1, 2: the form that goes is switched off, the animated model plays where it stood.
    SceneObject& from =
        toRobot ? live(*this, f.tank, "TankObject") : live(*this, f.robot, "RobotObject");
    from.setActive(false);
    setAll(toRobot ? TankComponents : RobotComponents, false);
    SceneObject& animated = live(*this, f.animated, toRobot ? "AnimatedTank" : "AnimatedRobot");
    animated.setPosition(from.position());
    animated.setRotation(from.rotation());
    animated.setActive(true);
    // 3
    co_await seconds(kAnimationSeconds);
    // 4 to 6: fade to opaque over about a second, swap within that tick so nobody sees half of
    // it, fade back.
    live(*this, f.fade, "FadeInFadeOutImage").setActive(true);
    const Color color = IRON_REQUIRED(FadeInFadeOutImage).color;
    for (const bool opaque : {true, false}) {
        float alpha = opaque ? 0.0f : 1.0f;
        applyAlpha(color, alpha);
        co_await nextFrame();
        for (;;) {
            alpha += opaque ? frameStep() : -frameStep();
            if (opaque ? alpha > 1.0f : alpha <= 0) break;
            applyAlpha(color, alpha);
            co_await nextFrame();
        }
        if (!opaque) break;
        applyAlpha(color, 1);
        live(*this, f.animated, toRobot ? "AnimatedTank" : "AnimatedRobot").setActive(false);
        if (toRobot)
            swapToRobot(f);
        else
            swapToTank(f);
    }
    // 7: the other button; the robot greets and its hidden part shows again.
    applyAlpha(color, 0);
    live(*this, f.fade, "FadeInFadeOutImage").setActive(false);
    live(*this, f.button, "TransformBtns").setActive(true);
    if (!toRobot) co_return;
    IRON_REQUIRED(thisSource).playOneShot(OyeahClip);
    live(*this, f.robotHiddenChild, "RobotObject child").setActive(true);
}

void Transformer::swapToRobot(const Forms& f) {
    SceneObject& tank = live(*this, f.tank, "TankObject");
    SceneObject& robot = live(*this, f.robot, "RobotObject");
    robot.setPosition(tank.position());
    // The robot keeps its own rotation; the last robot-form object (the camera rig) takes the
    // tank's heading, so the view does not jump.
    live(*this, f.lastRobotComponent, "RobotComponents").setRotation(tank.rotation());
    robot.setActive(true);
    minimap().setPlayer(&robot);
    live(*this, f.robotHiddenChild, "RobotObject child").setActive(false);
    setAll(RobotComponents, true);
    PlayerIndex = 1;
}

void Transformer::swapToTank(const Forms& f) {
    setAll(TankComponents, true);
    SceneObject& robot = live(*this, f.robot, "RobotObject");
    SceneObject& tank = live(*this, f.tank, "TankObject");
    tank.setPosition(robot.position() + Vec3::up() * kTankRaise);
    tank.setRotation(robot.rotation());
    tank.setActive(true);
    minimap().setPlayer(&tank);
    PlayerIndex = 0;
}

void Transformer::RoboFireBtn(int value) {
    SceneObject& robot = vehicleEntry(*this, RobotObject, "RobotObject");
    auto* controller = robot.get<LeftJoystickPlayerController>();
    if (!controller) throw MissingReference(*this, "RobotObject LeftJoystickPlayerController");
    controller->FireBtn(value);
}

void Transformer::DisableTank_RobotComponent() {
    setAll(TankComponents, false);
    setAll(RobotComponents, false);
    vehicleEntry(*this, TankObject, "TankObject").setActive(false);
    vehicleEntry(*this, RobotObject, "RobotObject").setActive(false);
}

}  // namespace iron
