// Screen layout: rectangles from canvases down through anchors, pivots, sizes and scales.
#include "platform/ui/layout.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace iron {

namespace {

Vec2 gScreen = kDefaultUiScreenSize;

struct Frame {
    ScreenRect rect;
    Vec2 k;  // pixels per canvas unit
};

std::optional<Frame> frameOf(const SceneObject& o, Vec2 screen) {
    if (const Canvas* c = o.get<Canvas>()) {
        float s = c->scaleFor(screen);
        return Frame{{0, 0, screen.x, screen.y}, {s, s}};
    }
    if (!o.parent()) return std::nullopt;
    std::optional<Frame> pf = frameOf(*o.parent(), screen);
    if (!pf) return std::nullopt;
    const UiRect* r = o.get<UiRect>();
    if (!r) return pf;
    const ScreenRect& p = pf->rect;
    const Vec2 k = pf->k;
    float ax0 = p.x + p.width * r->anchorMin.x, ax1 = p.x + p.width * r->anchorMax.x;
    float ay0 = p.y + p.height * r->anchorMin.y, ay1 = p.y + p.height * r->anchorMax.y;
    Vec3 lp = o.localPosition(), sc = o.localScale();
    float w = ((ax1 - ax0) + r->size.x * k.x) * sc.x;
    float h = ((ay1 - ay0) + r->size.y * k.y) * sc.y;
    float refX = ax0 + (ax1 - ax0) * r->pivot.x + lp.x * k.x;
    float refY = ay0 + (ay1 - ay0) * r->pivot.y + lp.y * k.y;
    return Frame{{refX - r->pivot.x * w, refY - r->pivot.y * h, w, h}, {k.x * sc.x, k.y * sc.y}};
}

}  // namespace

bool ScreenRect::contains(Vec2 p) const {
    return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

Vec2 ScreenRect::fractionOf(Vec2 p) const {
    return {width != 0 ? (p.x - x) / width : 0, height != 0 ? (p.y - y) / height : 0};
}

Vec2 uiScreenSize() {
    return gScreen;
}

void setUiScreenSize(Vec2 pixels) {
    if (!(pixels.x > 0) || !(pixels.y > 0) || !std::isfinite(pixels.x) ||
        !std::isfinite(pixels.y)) {
        log::error("interface: the screen size must be positive, not " + std::to_string(pixels.x) +
                   " x " + std::to_string(pixels.y));
        return;
    }
    gScreen = pixels;
}

Canvas* canvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->get<Canvas>()) return c;
    return nullptr;
}

std::optional<ScreenRect> screenRectOf(const SceneObject& object, Vec2 screen) {
    auto f = frameOf(object, screen);
    if (!f) return std::nullopt;
    return f->rect;
}

std::optional<Vec2> pixelsPerUnitAt(const SceneObject& object, Vec2 screen) {
    auto f = frameOf(object, screen);
    if (!f) return std::nullopt;
    return f->k;
}

}  // namespace iron
