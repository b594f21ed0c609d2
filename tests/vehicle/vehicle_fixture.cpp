// The code-built pieces the vehicle tests drive.
#include "vehicle_fixture.h"

#include "battle/battle.h"
#include "platform/anim/anim.h"
#include "platform/input/input.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"

namespace iron::test {

namespace {

// The switch is set before the object is returned, so whatever a caller adds to an inactive child
// joins an object that is already off.
SceneObject& child(Scene& scene, SceneObject* parent, const std::string& name, bool active = true) {
    SceneObject& o = scene.createObject(name, parent);
    o.setActive(active);
    return o;
}

}  // namespace

// Call this before building a rig or a walker and before starting an audio output, since it also
// resets the mixer they share. It runs for each test, so the registrations are repeated within one
// process.
void resetForVehicleTest() {
    registerVehicleComponents();
    registerMinimapComponents();
    PrefsStore::resetShared();
    resetVehicleState();
    resetBattleState();
    resetInputState();
    resetMinimap();
    Mixer::shared().reset();
}

// The default 441 samples last 0.01 s, shorter than one frame of either test suite. The count must
// not be negative, because the cast to size_t would turn it into a huge length.
Media<AudioClip> clipNamed(const std::string& name, int frames) {
    return Media<AudioClip>(
        AudioClip::fromFloats(name, 44100, 1, std::vector<float>(size_t(frames), 0.25f)));
}

// Needs at least one vehicle, because tank 0 is switched on without a check. Index i means the
// same vehicle in each of the lists. The rig holds plain pointers, so use it only while the scene
// keeps its objects.
PlayerRig buildPlayerRig(Scene& scene, int vehicles) {
    PlayerRig r;
    SceneObject& root = scene.createObject("Player");
    for (int i = 0; i < vehicles; ++i) {
        const std::string n = std::to_string(i);
        r.tanks.push_back(&child(scene, &root, "Tank" + n, false));
        SceneObject& robot = child(scene, &root, "Robot" + n, false);
        // Four parts are the minimum here, because child(3) is read below. They are left on under
        // a robot that is off, so they come on together with it.
        for (int c = 0; c < 4; ++c) child(scene, &robot, "Part" + std::to_string(c));
        r.robots.push_back(&robot);
        r.hiddenChildren.push_back(robot.child(3));
        r.animatedTanks.push_back(&child(scene, &root, "AnimatedTank" + n, false));
        r.animatedRobots.push_back(&child(scene, &root, "AnimatedRobot" + n, false));
    }
    // Battle start in tank form: the manager has switched the equipped tank on.
    r.tanks[0]->setActive(true);
    r.tankControls = &child(scene, &root, "TankControls");
    r.robotControls = &child(scene, &root, "RobotControls", false);
    r.cameraRig = &child(scene, &root, "RobotCameraRig", false);
    SceneObject& canvas = child(scene, &root, "Canvas");
    r.toRobotButton = &child(scene, &canvas, "ToRobot");
    r.toRobotButton->add<Button>();
    r.toTankButton = &child(scene, &canvas, "ToTank", false);
    r.toTankButton->add<Button>();
    SceneObject& fade = child(scene, &canvas, "Fade", false);
    r.fade = &fade.add<Image>();
    r.fade->color = Color(0.1f, 0.2f, 0.3f, 0.5f);

    SceneObject& manager = child(scene, &root, "Transformer");
    manager.add<AudioSource>();
    // The manager is already active when the transformer is added, and its lists are filled only
    // afterwards. Start a sequence only once this function has returned.
    Transformer& t = manager.add<Transformer>();
    for (int i = 0; i < vehicles; ++i) {
        t.TankObject.emplace_back(r.tanks[size_t(i)]);
        t.RobotObject.emplace_back(r.robots[size_t(i)]);
        t.AnimatedTank.emplace_back(r.animatedTanks[size_t(i)]);
        t.AnimatedRobot.emplace_back(r.animatedRobots[size_t(i)]);
    }
    t.TankComponents = {ObjectRef(r.tankControls)};
    // The order matters: the transformer gives the tank's heading to the last entry, which has to
    // be the camera rig.
    t.RobotComponents = {ObjectRef(r.robotControls), ObjectRef(r.cameraRig)};
    t.TransformBtns = {ObjectRef(r.toRobotButton), ObjectRef(r.toTankButton)};
    t.FadeInFadeOutImage = r.fade;
    t.TransformClip = clipNamed("transform");
    t.OyeahClip = clipNamed("oyeah");
    r.transformer = &t;
    return r;
}

Walker buildWalker(Scene& scene, bool active) {
    Walker w;
    SceneObject& robot = scene.createObject("Robot");
    // The robot stays off until the last line, so the controller first comes on with its fields
    // filled.
    robot.setActive(false);
    robot.setTag("Player");
    w.robot = &robot;
    w.body = &robot.add<Body>();
    w.body->isKinematic = true;
    w.body->useGravity = false;
    w.anim = &robot.add<AnimationController>();
    w.voice = &robot.add<AudioSource>();
    // The controller gets neither audio source through a field and has to find them on the robot.
    // The second one added is the one whose pitch the walking tests read, so keep this order.
    w.walkLoop = &robot.add<AudioSource>();
    w.muzzle = &child(scene, &robot, "BarrelOut");
    w.muzzle->setLocalPosition(Vec3(0, 2, 1));

    SceneObject& canvas = scene.createObject("RobotCanvas");
    SceneObject& stickObject = child(scene, &canvas, "LeftJoystick");
    w.stick = &stickObject.add<Joystick>();
    w.stick->deadZone = 0;
    SceneObject& fire = child(scene, &canvas, "FireButton");
    // The fill image sits on the button's own object, and only the button is handed to the
    // controller.
    w.fill = &fire.add<Image>();
    w.fill->fillMode = FillMode::Radial360;
    w.fireButton = &fire.add<Button>();

    // The template stays outside the scene, so a test that looks for shells there finds just the
    // fired copies. The walker shares its ownership, which lets a test add components to it before
    // the first shot.
    w.shell = std::make_shared<SceneObject>("Shell");
    Body& shellBody = w.shell->add<Body>();
    shellBody.useGravity = false;

    auto& c = robot.add<LeftJoystickPlayerController>();
    c.Bullet = TemplateRef("shell", w.shell);
    c.barrelOut = w.muzzle;
    c.leftJoystick = w.stick;
    c.rotationTarget = w.muzzle;
    c.animator = w.anim;
    c.FireButton = w.fireButton;
    c.FireClip = clipNamed("fire");
    c.AwaitingInsClip = clipNamed("awaiting");
    w.controller = &c;
    robot.setActive(active);
    return w;
}

void setTouchAxis(const std::string& name, float value) {
    touchAxes().setAxisValue(name, value);
    touchAxes().update(10.0f);
}

}  // namespace iron::test
