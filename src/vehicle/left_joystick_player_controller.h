// LeftJoystickPlayerController: the robot walks under the left joystick, faces the camera, fires.
#pragma once

#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"

namespace iron {

class AnimationController;
class AudioClip;
class AudioSource;
class Body;
class Button;
class Image;
class Joystick;

/// On each robot object; works only while the robot form is out. Walks on physics ticks, turns
/// to the orbit camera's heading on late frame ticks, fires through FireBtn with a 2-second
/// reload shown as the fire button's fill, reminds an idle player after 7 s, takes coins.
class LeftJoystickPlayerController : public Component {
  public:
    // Designer data.
    TemplateRef Bullet;       // must carry a physics body; copied at each shot
    TemplateRef groundSmoke;  // optional, copied at the robot's pose at each shot
    TemplateRef fireSmoke;    // optional, copied at the muzzle at each shot
    PoseRef barrelOut;        // the muzzle: shells leave along its forward axis
    Ref<Joystick> leftJoystick;
    PoseRef rotationTarget;   // only checked for on the first frame
    float moveSpeed = 6;      // scales the walk twice: full forward walks at moveSpeed squared
    float reloadSeconds = 2;  // between two shots; the fire button fills over it
    float shellSpeed = 500;   // the shell's velocity change, independent of its mass

    Ref<AnimationController> animator;
    // The joystick's input, then this physics tick's world-space step vector.
    Vec3 leftJoystickInput;
    Ref<Body> rigidBody;    // found on this object on the first frame
    float loadingTime = 0;  // seconds since the last shot, physics time while active
    Media<AudioClip> FireClip;
    Media<AudioClip> AwaitingInsClip;
    // This object's audio sources in component order: [0] shots and voice, [1] the walking loop.
    // From the block pool: the robot's first frame comes in the middle of a battle.
    PooledVector<Ref<AudioSource>> audioSource;
    Ref<Button> FireButton;  // its image's fill shows the reload
    float wait = 0;          // late-frame seconds before the facing follows the camera (once)
    float waitInstructionWait = 0;  // idle seconds toward the reminder
    bool isPlayed = false;          // the reminder has played since the last reset

    /// Fills `audioSource`, finds `rigidBody` and writes an error line for each missing
    /// reference the walk needs.
    void onFirstFrame() override;
    /// A robot switched back on in the middle of a reload goes on filling its fire button
    /// from where it stood, as the reload itself does.
    void onActivate() override;
    /// Walking.
    void onPhysicsTick() override;
    /// Facing: the camera's heading, after half a second of the robot being out.
    void onLateFrame() override;
    /// Coin pick-up.
    void onTriggerEntry(const TriggerEntry& entry) override;

    /// The fire request of the fire button (through Transformer::RoboFireBtn): any value but 0
    /// fires once the reload of 2 s has passed; the shell leaves 0.3 s later.
    void FireBtn(int value);
    /// Refills the fire button's image over 2 s of scaled time.
    Routine FireBtnFill();
    /// The delayed call 0.3 s after an accepted press: fires and ends the fire animation.
    void waitAnimation();
    /// Launches a shell from the muzzle, and the smoke.
    void Fire();

    static constexpr float kShotDelay = 0.3f;
    static constexpr float kReminderSeconds = 7.0f;
    static constexpr float kFacingDelay = 0.5f;

  private:
    void resetReminder();
    Routine fillFrom(float start);
    void startFill(Routine fill);
    Image& fireFill() const;

    RoutineId fillRoutine_ = 0;
    AudioSource* source(size_t index) const;
};

}  // namespace iron
