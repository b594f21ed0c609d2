// Transformer: turns the player's tank into the walking robot and back, and says which form is out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"

namespace iron {

class AudioClip;
class AudioSource;
class Image;
class SceneObject;

/// One per battle scene. Every per-vehicle array is indexed by the equipped vehicle ("Equiped").
class Transformer : public Component {
  public:
    // Designer data, one entry per vehicle.
    std::vector<ObjectRef> AnimatedTank;   // plays the tank-to-robot change while active
    std::vector<ObjectRef> AnimatedRobot;  // plays the robot-to-tank change while active
    std::vector<ObjectRef> TankObject;     // the drivable tank (tracked-vehicle controller)
    std::vector<ObjectRef> RobotObject;    // the walking robot; needs at least four children
    // Everything that exists only in one form. The last robot entry (usually the camera rig)
    // gets the tank's heading at the swap.
    std::vector<ObjectRef> RobotComponents;
    std::vector<ObjectRef> TankComponents;
    // [0] turns the tank into the robot (shown in tank form), [1] the robot into the tank.
    std::vector<ObjectRef> TransformBtns;
    Ref<Image> FadeInFadeOutImage;  // full-screen fade, its object off except while fading

    /// The form that is out: 0 tank, 1 robot. Changes at the swap, not at the press; enemies
    /// chase TankObject or RobotObject by it. Survives a scene change.
    static int32_t PlayerIndex;
    /// The transformer of the running battle (empty once its scene is gone).
    static Ref<Transformer> instance;

    Ref<AudioSource> thisSource;  // found on this object on activation
    Media<AudioClip> TransformClip;
    Media<AudioClip> OyeahClip;

    /// Sets `instance`, finds `thisSource` and starts every battle in tank form.
    void onActivate() override;

    /// Bound to TransformBtns[0]: hides that button, plays TransformClip, starts TankToRobot.
    void TankToRobotCR();
    /// Bound to TransformBtns[1]: hides that button, plays TransformClip, starts RobotToTank.
    void RobotToTankCR();
    /// The two sequences: 2.5 s of the animated model, about 1 s fading to opaque, the swap,
    /// about 1 s fading back. Scaled time, so a paused battle holds them.
    Routine TankToRobot();
    Routine RobotToTank();
    /// Bound to the robot's fire button: passes `value` to the robot's FireBtn (0 never fires).
    void RoboFireBtn(int value);
    /// The save zone calls this: hides both forms and the controls of both forms.
    void DisableTank_RobotComponent();

  private:
    struct Forms;
    /// The objects of the equipped vehicle that one direction needs; throws MissingReference
    /// before anything changes when one is not there.
    Forms forms(bool toRobot) const;
    /// Either sequence; `toRobot` says which way. One fade serves both halves of both ways.
    Routine sequence(Forms f, bool toRobot);
    /// The swap at full opacity, all within one tick.
    void swapToRobot(const Forms& f);
    void swapToTank(const Forms& f);
    void applyAlpha(Color color, float alpha);
    void setAll(const std::vector<ObjectRef>& objects, bool on);
};

}  // namespace iron
