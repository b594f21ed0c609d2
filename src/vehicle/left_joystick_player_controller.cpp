// The robot walker: walking with its input shaping, facing, the fire cycle, the idle reminder.
#include "vehicle/left_joystick_player_controller.h"

#include <cmath>
#include <utility>

#include "platform/anim/animation_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/joystick.h"
#include "platform/input/touch_axes.h"
#include "platform/physics/body.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "vehicle/bullet_launch.h"
#include "vehicle/mouse_orbit_improved.h"
#include "vehicle/vehicle_hooks.h"

namespace iron {

namespace {

// Physics time adds up in float steps of 0.02 s: a hundred of them fall a hair short of 2 s
// and must still count as the full reload.
constexpr float kTimeSlack = 1e-4f;

// Sideways input walks at half speed, and the shaping below favours the straight directions.
Vec2 shapeInput(Vec2 in) {
    const float xs = 0.5f * in.x;
    const float a = std::atan2(in.y, xs);
    return {xs * std::fabs(std::cos(a)), in.y * std::fabs(std::sin(a))};
}

}  // namespace

AudioSource* LeftJoystickPlayerController::source(size_t index) const {
    AudioSource* s = index < audioSource.size() ? audioSource[index].get() : nullptr;
    if (!s) throw MissingReference(*this, "audioSource[" + std::to_string(index) + "]");
    return s;
}

void LeftJoystickPlayerController::resetReminder() {
    waitInstructionWait = 0;
    isPlayed = false;
}

void LeftJoystickPlayerController::onFirstFrame() {
    audioSource.clear();
    for (const auto& c : object().components())
        if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && !s->isRemoved())
            audioSource.emplace_back(s);
    rigidBody = object().get<Body>();
    if (!rigidBody) log::error("A RigidBody component is required on this game object.");
    if (!leftJoystick) log::error("The left joystick is not attached.");
    if (!rotationTarget) log::error("The target rotation game object is not attached.");
}

void LeftJoystickPlayerController::onPhysicsTick() {
    const float dt = frameTime().delta();
    if (touchAxes().axis("Horizontal") > 0) resetReminder();
    loadingTime += dt;

    // Both were reported on the first frame; without them the robot cannot walk.
    Joystick* stick = leftJoystick.get();
    Body* body = rigidBody.get();
    if (!stick || !body) return;

    const Vec2 in = stick->inputVector();
    leftJoystickInput = Vec3(in.x, in.y, 0);
    AnimationController& anim = IRON_REQUIRED(animator);
    if (leftJoystickInput.isZero()) {
        anim.setBool("IsIdle", true);
        body->movePosition(object().position());
        source(1)->setPitch(0);
        waitInstructionWait += dt;
        if (waitInstructionWait > kReminderSeconds && !isPlayed) {
            isPlayed = true;
            source(0)->playOneShot(AwaitingInsClip);
        }
        return;
    }

    const Vec2 shaped = shapeInput(in);
    leftJoystickInput = object().transformDirection(Vec3(shaped.x, 0, shaped.y)) * moveSpeed;
    if (!leftJoystickInput.isZero()) anim.setBool("IsIdle", false);
    // Scaled by moveSpeed a second time on purpose: the robots' speeds were tuned this way.
    body->movePosition(object().position() + leftJoystickInput * dt * moveSpeed);
    source(1)->setPitch(math::clamp(3 * shaped.y, 1.0f, 2.5f));
    anim.setFloat("SpeedMultiplier", shaped.y);
    resetReminder();
}

void LeftJoystickPlayerController::onLateFrame() {
    // The half second lets the camera rig settle after the swap before the robot follows it.
    if (wait <= kFacingDelay) {
        wait += frameTime().frameStep();
        return;
    }
    if (MouseOrbitImproved* camera = MouseOrbitImproved::instance.get())
        object().setRotation(Quat::euler(0, camera->GetX(), 0));
}

void LeftJoystickPlayerController::FireBtn(int value) {
    if (value == 0 || loadingTime + kTimeSlack < reloadSeconds) return;
    Image& fill = fireFill();
    AnimationController& anim = IRON_REQUIRED(animator);
    fill.setFillAmount(0);
    anim.setBool("IsFire", true);
    log::plain("Fire");
    loadingTime = 0;
    startFill(FireBtnFill());
    source(0)->playOneShot(FireClip);
    callLater("waitAnimation", kShotDelay);
}

Image& LeftJoystickPlayerController::fireFill() const {
    Image* fill = IRON_REQUIRED(FireButton).object().get<Image>();
    if (!fill) throw MissingReference(*this, "FireButton image");
    return *fill;
}

Routine LeftJoystickPlayerController::FireBtnFill() {
    log::plain("called");
    return fillFrom(0);
}

Routine LeftJoystickPlayerController::fillFrom(float start) {
    const Ref<Image> fill = &fireFill();
    float counter = start;
    fill->setFillAmount(counter);
    co_await nextFrame();
    for (;;) {
        // The button fills in the time of the reload.
        counter += frameTime().frameStep() / reloadSeconds;
        if (!fill) co_return;  // the button was removed meanwhile
        if (counter > 1) break;
        fill->setFillAmount(counter);
        co_await nextFrame();
    }
    fill->setFillAmount(1);
}

void LeftJoystickPlayerController::startFill(Routine fill) {
    // One fill at a time: a new one takes over from one still running.
    stopRoutine(fillRoutine_);
    fillRoutine_ = startRoutine(std::move(fill));
}

void LeftJoystickPlayerController::onActivate() {
    // The fill stops with the robot when it is switched off (a transformation back to the
    // tank); without this the button would stay part-filled although the reload goes on.
    Button* button = FireButton.get();
    Image* fill = button ? button->object().get<Image>() : nullptr;
    if (fill && fill->fillAmount() < 1) startFill(fillFrom(fill->fillAmount()));
}

void LeftJoystickPlayerController::waitAnimation() {
    Fire();
    IRON_REQUIRED(animator).setBool("IsFire", false);
}

void LeftJoystickPlayerController::Fire() {
    resetReminder();
    const SceneObject& muzzle = IRON_REQUIRED(barrelOut);
    launchBullet(*this, Bullet, muzzle.position(), muzzle.rotation(),
                 muzzle.forward() * shellSpeed);
    if (groundSmoke) spawnEffect(*scene(), groundSmoke, object().position(), object().rotation());
    if (fireSmoke) spawnEffect(*scene(), fireSmoke, muzzle.position(), muzzle.rotation());
}

void LeftJoystickPlayerController::onTriggerEntry(const TriggerEntry& entry) {
    SceneObject* other = entry.otherCollider ? &entry.otherCollider->object() : entry.otherObject;
    if (!other || !other->hasTag("Coin")) return;
    // The battle counts it; without a battle running the coin stays where it is.
    if (!vehicle_hooks::takeCoin(*other)) throw MissingReference(*this, "GameManager instance");
}

}  // namespace iron
