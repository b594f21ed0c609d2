// UiRect: its position, size and screen rectangle.
#include "platform/ui/ui_rect.h"

#include "platform/engine/scene_object.h"

namespace iron {

Vec3 UiRect::localPosition() const {
    return object().localPosition();
}
void UiRect::setLocalPosition(Vec3 p) {
    object().setLocalPosition(p);
}

std::optional<ScreenRect> UiRect::screenRect(Vec2 screen) const {
    return screenRectOf(object(), screen);
}

Vec2 UiRect::rectSize(Vec2 screen) const {
    auto rect = screenRectOf(object(), screen);
    auto k = pixelsPerUnitAt(object(), screen);
    if (!rect || !k || k->x == 0 || k->y == 0) return {size.x, size.y};
    // Both include this object's own scale, so the quotient is its unscaled size in units.
    return {rect->width / k->x, rect->height / k->y};
}

}  // namespace iron
