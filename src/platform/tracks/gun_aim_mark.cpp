// GunAimMark: the gun's aim point, seen through the main camera, laid out on the interface.
#include "platform/tracks/gun_aim_mark.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/tracks/mobile_dashboard.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/visual/camera.h"

namespace iron {

void GunAimMark::show(bool on) {
    images_.clear();  // kept from frame to frame, so a frame allocates nothing
    object().getAllInChildren(images_, true);
    for (Image* image : images_) {
        image->setEnabled(on);
        if (on) image->color = onTarget_ ? onTargetColor : color;
    }
}

void GunAimMark::onLateFrame() {
    MobileDashboard* dashboard = MobileDashboard::instance();
    TankGun* gun = dashboard ? dashboard->gun() : nullptr;
    Camera* camera = Camera::main(*scene());
    const UiRect* rect = object().get<UiRect>();
    const SceneObject* parent = object().parent();
    if (!gun || !camera || !rect || !parent) return show(false);
    if (engine().nothingDraws()) return;  // the mark's ray feeds only the picture

    Vec3 point;
    RayHit hit;
    const bool struck = gun->aimPoint(point, hit);
    const Vec2 screen = uiScreenSize();
    const Vec3 seen = camera->worldToScreen(point, screen);
    const auto area = screenRectOf(*parent, screen);
    const auto perUnit = pixelsPerUnitAt(*parent, screen);
    if (!(seen.z > camera->nearClip) || !area || !perUnit || !(perUnit->x > 0) || !(perUnit->y > 0))
        return show(false);

    // Where the pivot would sit with no offset, then the offset that brings it onto the point.
    const float ax =
        area->x +
        area->width * (rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x);
    const float ay =
        area->y + area->height *
                      (rect->anchorMin.y + (rect->anchorMax.y - rect->anchorMin.y) * rect->pivot.y);
    screenPoint_ = Vec2(seen.x, seen.y);
    object().setLocalPosition(Vec3((seen.x - ax) / perUnit->x, (seen.y - ay) / perUnit->y, 0));
    onTarget_ = struck && hit.object && !targetTag.empty() &&
                (hit.object->hasTag(targetTag) ||
                 (hit.collider && hit.collider->object().hasTag(targetTag)));
    show(true);
}

}  // namespace iron
