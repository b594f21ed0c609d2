// EnemyIndicatorController: the enemy's viewport point, expressed in a rectangle centred on 0.
#include "combat/enemy_indicator_controller.h"

#include "platform/engine/scene_object.h"
#include "platform/visual/camera.h"

namespace iron {

void EnemyIndicatorController::onFrame() {
    if (!Enemy && !Enemy.isUnset()) {
        // The enemy was set and is gone: a marker pointing at nothing would mislead the player.
        object().setActive(false);
        return;
    }
    SceneObject& enemy = IRON_REQUIRED(Enemy);
    UiRect& rect = IRON_REQUIRED(rectTransform);
    Camera* camera = Camera::main(*scene());
    if (!camera) return;  // nothing to measure against until a main camera is on
    Vec3 v = camera->worldToViewport(enemy.position());
    Vec2 size = rect.rectSize();
    object().setLocalPosition(Vec3(v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f, 0));
}

void EnemyIndicatorController::describe(TypeBuilder<EnemyIndicatorController>& t) {
    t.field("Enemy", &EnemyIndicatorController::Enemy, FieldFlag::Required);
    t.field("rectTransform", &EnemyIndicatorController::rectTransform, FieldFlag::Required);
}

}  // namespace iron
