// EnemyStatsEnabler: one ray a frame tick; the panel follows the aimed enemy's health live.
#include "combat/enemy_stats_enabler.h"

#include "combat/damage_controller.h"
#include "combat/mech_ai_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace iron {

void EnemyStatsEnabler::onFrame() {
    if (engine().nothingDraws()) return;  // the panel is only looked at
    RayHit found;
    Vec3 origin = object().position() + Vec3::up();
    // The ray fills a local, so after a miss `hit` still describes the last real contact.
    if (!physics::rayCast(*scene(), origin, object().forward(), kRange, found)) return;
    hit = found;
    SceneObject& h = hit.collider->object();
    if (h.hasTag("Enemy")) {
        // DamageController is asked first, so an object carrying both components shows that one's
        // numbers. A tagged object with neither falls through and hides the bar like an untagged
        // one.
        if (auto* dc = h.get<DamageController>())
            return show(dc->TotalHitPoints, dc->HitPoints, h.name());
        if (auto* mech = h.get<MechAIController>())
            return show(mech->TotalHitPoints, mech->HitPoints, h.name());
    }
    IRON_REQUIRED(PowerSlider).object().setActive(false);
}

void EnemyStatsEnabler::show(float total, float now, const std::string& name) {
    Slider& bar = IRON_REQUIRED(PowerSlider);
    // An earlier tick may have hidden the bar's object, so it is switched on again before it is
    // filled.
    bar.object().setActive(true);
    bar.setMaxValue(total);
    bar.setValue(now);
    IRON_REQUIRED(EnemyNameText).setText(name);
}

void EnemyStatsEnabler::describe(TypeBuilder<EnemyStatsEnabler>& t) {
    t.field("PowerSlider", &EnemyStatsEnabler::PowerSlider, FieldFlag::Required);
    t.field("EnemyNameText", &EnemyStatsEnabler::EnemyNameText, FieldFlag::Required);
}

}  // namespace iron
