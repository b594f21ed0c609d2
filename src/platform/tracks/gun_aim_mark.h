// GunAimMark: the interface mark showing where the player's tank gun points.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

class Image;
class TankGun;

/// On an interface widget (the mark; its images are what is drawn). Each late frame tick,
/// after the cameras have moved, it puts the widget where the main camera sees the point the
/// gun of the last switched-on dashboard aims at (TankGun::aimPoint): on the first thing a
/// shell fired now would strike, or at the end of its reach. Its images take `onTargetColor`
/// while that thing's object carries `targetTag`, else `color`. With no dashboard gun, no
/// main camera, or the point behind the camera, the images are hidden. When nothing draws
/// the mark is left as it is.
class GunAimMark : public Component {
  public:
    Color color = Color::white();
    Color onTargetColor = Color::red();
    std::string targetTag = "Enemy";

    void onLateFrame() override;

    /// What the mark last showed: on a tagged target, and where on the screen (pixels from
    /// the bottom-left).
    bool onTarget() const { return onTarget_; }
    Vec2 screenPoint() const { return screenPoint_; }

  private:
    void show(bool on);
    bool onTarget_ = false;
    Vec2 screenPoint_;
    std::vector<Image*> images_;
};

}  // namespace iron
