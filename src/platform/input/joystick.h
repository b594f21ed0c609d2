// Joystick: the on-screen thumb stick, a vector of length at most 1 with a radial dead zone.
//
// Its base sits at the centre of its object's UiRect; a touch that starts inside that
// rectangle takes the stick until the finger lifts. A bot or a test sets the deflection
// directly. Either way the same shaping applies: deflections shorter than the dead zone read
// as zero, and from its edge to the rim the length rises smoothly from 0 to 1, so small
// trembles of the thumb never walk the robot.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

class Joystick : public Component {
  public:
    /// How far the knob travels from the base, in canvas units.
    float radius = 100;
    /// Fraction of the radius that reads as zero.
    float deadZone = 0.1f;

    /// x to the right, y forward (up on the screen); length at most 1; zero when released.
    Vec2 inputVector() const;
    /// The knob's deflection before the dead zone, length at most 1 (drawing reads it).
    Vec2 knob() const { return knob_; }
    bool isHeld() const { return held_; }

    /// Sets the deflection directly (bots, tests): `deflection` in radii, longer ones are cut
    /// to length 1. Counts as held until `release`.
    void setDeflection(Vec2 deflection);
    void release();

    /// A finger came down at `screenPoint` (pixels from the bottom-left); true when it landed
    /// on the stick, which then follows that finger.
    bool touchDown(Vec2 screenPoint);
    /// The finger that holds the stick moved.
    void touchMove(Vec2 screenPoint);
    void touchUp() { release(); }

    /// The switched-off stick lets go: a hidden stick must not keep walking the robot.
    void onDeactivate() override { release(); }
    void onCreate() override;

  private:
    Vec2 knob_;
    bool held_ = false;
};

}  // namespace iron
