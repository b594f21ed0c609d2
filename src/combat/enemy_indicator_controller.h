// EnemyIndicatorController: a screen marker that sits on one enemy's screen position every frame.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/ui/ui_rect.h"

namespace iron {

class EnemyIndicatorController : public Component {
  public:
    /// The enemy this marker follows.
    ObjectRef Enemy;
    /// The rectangle the marker moves in; its width and height map the main camera's
    /// viewport to the marker's local position, whose origin is the rectangle's centre.
    Ref<UiRect> rectTransform;

    /// Places the marker at the enemy's viewport point: (v.x × w − w/2, v.y × h − h/2, 0).
    /// It is not clamped to the screen nor hidden behind the camera. Once its enemy has been
    /// removed (destroyed and taken away), the marker switches its own object off with it.
    void onFrame() override;

    static void describe(TypeBuilder<EnemyIndicatorController>& t);
};

}  // namespace iron
