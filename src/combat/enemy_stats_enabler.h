// EnemyStatsEnabler: the aimed-enemy panel: health bar and name of the enemy straight ahead.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace iron {

class EnemyStatsEnabler : public Component {
  public:
    /// How far the aiming ray reaches.
    static constexpr float kRange = 200.0f;

    /// The last hit of the aiming ray. Set by the code.
    RayHit hit;
    /// The aimed enemy's health bar; its object is shown and hidden as a whole.
    Ref<Slider> PowerSlider;
    /// The aimed enemy's name.
    Ref<Text> EnemyNameText;

    /// Casts the aiming ray from 1 unit above this object along its forward axis. An enemy
    /// tank, turret or mech shows the bar (its first-frame health as the maximum, its health
    /// now as the value) and its object's name; anything else hides the bar and keeps the
    /// last name; hitting nothing changes nothing. When nothing draws it only brings the
    /// physics world up to date, as its ray would have.
    void onFrame() override;

    static void describe(TypeBuilder<EnemyStatsEnabler>& t);

  private:
    void show(float total, float now, const std::string& name);
};

}  // namespace iron
