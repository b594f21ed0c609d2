// Screen layout: rectangles from canvases down through anchors, pivots, sizes and scales.
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace iron {

namespace {

// Computes rectangles on demand from three process-wide settings: screen size, safe-area insets
// and the player's interface scale. A query climbs from the object to its nearest canvas, then
// applies each UiRect on the way back down, carrying the rectangle and the pixels per unit along.
// Nothing is cached, so a changed setting or a moved object shows in the next query. The setters
// reject bad values whole and keep the former ones.
Vec2 gScreen = kDefaultUiScreenSize;
UiInsets gSafeArea;
float gUiScale = 1;

struct Frame {
    ScreenRect rect;   // where the object is drawn and takes presses
    ScreenRect inner;  // where its children are laid out: the same but for a backdrop
    Vec2 k;            // pixels per canvas unit
};

// A canvas's child stretched over the whole canvas: a panel's backdrop.
bool isBackdrop(const SceneObject& o, const UiRect& r) {
    Vec3 lp = o.localPosition();
    return r.anchorMin.x == 0 && r.anchorMin.y == 0 && r.anchorMax.x == 1 && r.anchorMax.y == 1 &&
           r.size.x == 0 && r.size.y == 0 && lp.x == 0 && lp.y == 0;
}

// Recursive: the parent's frame is worked out first, and an object with no canvas on or above it
// ends at a parentless root, which makes the whole chain return nothing.
std::optional<Frame> frameOf(const SceneObject& o, Vec2 screen) {
    // A canvas ends the climb, so a nested one starts afresh from the screen, and its own UiRect
    // and ancestors have no effect.
    if (const Canvas* c = o.get<Canvas>()) {
        const ScreenRect safe = safeRectOf(screen);
        float s = c->scaleFor(screen, {safe.width, safe.height}) * gUiScale;
        ScreenRect whole{0, 0, screen.x, screen.y};
        return Frame{whole, whole, {s, s}};
    }
    if (!o.parent()) return std::nullopt;
    std::optional<Frame> pf = frameOf(*o.parent(), screen);
    if (!pf) return std::nullopt;
    // A canvas's children are laid out inside the safe area; a backdrop among them is drawn
    // over the whole screen all the same, while what it holds stays inside.
    const bool onCanvas = o.parent()->get<Canvas>() != nullptr;
    const ScreenRect p = onCanvas ? safeRectOf(screen) : pf->inner;
    const UiRect* r = o.get<UiRect>();
    // Without a UiRect the parent's area and scale pass straight through; the object's local
    // position and scale are ignored.
    if (!r) return Frame{p, p, pf->k};
    const Vec2 k = pf->k;
    float ax0 = p.x + p.width * r->anchorMin.x, ax1 = p.x + p.width * r->anchorMax.x;
    float ay0 = p.y + p.height * r->anchorMin.y, ay1 = p.y + p.height * r->anchorMax.y;
    Vec3 lp = o.localPosition(), sc = o.localScale();
    // The size adds to the span between the anchors. With k.x = 2 and a parent 800 pixels wide,
    // anchors 0 to 1 and size -40 give 800 - 80 = 720; equal anchors and size 200 give 400.
    float w = ((ax1 - ax0) + r->size.x * k.x) * sc.x;
    float h = ((ay1 - ay0) + r->size.y * k.y) * sc.y;
    float refX = ax0 + (ax1 - ax0) * r->pivot.x + lp.x * k.x;
    float refY = ay0 + (ay1 - ay0) * r->pivot.y + lp.y * k.y;
    // Places the rectangle so that its pivot lands on the reference point, hence a local scale
    // grows it around the pivot: width 200 with pivot 0.5 starts 100 pixels left of refX.
    ScreenRect rect{refX - r->pivot.x * w, refY - r->pivot.y * h, w, h};
    Frame f{rect, rect, {k.x * sc.x, k.y * sc.y}};
    // Only the drawn rectangle widens to the screen; `inner` stays in the safe area for the
    // children.
    if (onCanvas && isBackdrop(o, *r)) f.rect = pf->rect;
    return f;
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
    // The negated comparisons also catch NaN, which fails every ordering test; infinity needs its
    // own check.
    if (!(pixels.x > 0) || !(pixels.y > 0) || !std::isfinite(pixels.x) ||
        !std::isfinite(pixels.y)) {
        log::error("interface: the screen size must be positive, not " + std::to_string(pixels.x) +
                   " x " + std::to_string(pixels.y));
        return;
    }
    gScreen = pixels;
}

float uiScale() {
    return gUiScale;
}

void setUiScale(float scale) {
    if (!(scale >= kMinUiScale && scale <= 1)) {
        log::error("interface: the interface size must lie within " + std::to_string(kMinUiScale) +
                   " and 1, not " + std::to_string(scale));
        return;
    }
    gUiScale = scale;
}

void setUiSafeArea(UiInsets p) {
    // All four insets are checked before anything is stored, so one bad value leaves the previous
    // safe area untouched.
    for (float v : {p.left, p.top, p.right, p.bottom})
        if (!(v >= 0) || !std::isfinite(v)) {
            log::error("interface: safe-area insets must be zero or more, not " +
                       std::to_string(v));
            return;
        }
    gSafeArea = p;
}

UiInsets uiSafeArea() {
    return gSafeArea;
}

ScreenRect safeRectOf(Vec2 screen) {
    const UiInsets& in = gSafeArea;
    float left = std::min(in.left, screen.x), bottom = std::min(in.bottom, screen.y);
    // Insets that meet give zero instead of a negative size: screen 1000 wide, left 700, right 500
    // makes -200, cut to 0.
    float width = std::max(0.0f, screen.x - left - in.right);
    float height = std::max(0.0f, screen.y - bottom - in.top);
    return {left, bottom, width, height};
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
