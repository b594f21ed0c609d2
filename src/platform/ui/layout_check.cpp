// Layout check: clipped, overlapping and covered widgets of the interface as it is shown.
#include "platform/ui/layout_check.h"

#include <algorithm>
#include <optional>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace iron {

namespace {

// Checks the interface as laid out for one screen size and returns its findings as text. It walks
// the draw order once, sorting visible objects into controls, texts and images along with their
// draw index, and later passes compare those lists. Edges are tested against the safe area,
// overlaps only between controls that a press reaches at their centre, and covered texts by
// comparing draw indices across panels. This constant is the tolerance in pixels shared by the
// edge and overlap tests.
constexpr float kSlack = 1;

bool isAncestor(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* o = b.parent(); o; o = o->parent())
        if (o == &a) return true;
    return false;
}

bool related(const SceneObject& a, const SceneObject& b) {
    return &a == &b || isAncestor(a, b) || isAncestor(b, a);
}

float overlapArea(const ScreenRect& a, const ScreenRect& b) {
    // Rectangles that are apart give a negative extent; both signs are tested before multiplying,
    // since two negatives would make a positive area.
    float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool inside(const ScreenRect& r, const ScreenRect& area) {
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack &&
           r.x + r.width <= area.x + area.width + kSlack &&
           r.y + r.height <= area.y + area.height + kSlack;
}

// The panel an object belongs to: its ancestor (or itself) right under a canvas.
const SceneObject* panelOf(const SceneObject& o) {
    // Stops at the root when no canvas lies above, so the result is never null.
    const SceneObject* at = &o;
    while (at->parent() && !at->parent()->get<Canvas>()) at = at->parent();
    return at;
}

// A button wins over a toggle on the same object. The caller compares this pointer with the widget
// a press would hit.
Component* controlOf(const SceneObject& o) {
    if (auto* b = o.get<Button>(); b && b->enabled()) return b;
    if (auto* t = o.get<Toggle>(); t && t->enabled()) return t;
    return nullptr;
}

std::string describe(const ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)) + ")";
}

}  // namespace

std::vector<std::string> layoutProblems(Scene& scene, Vec2 screen) {
    std::vector<std::string> problems;
    const UiSystem* ui = &scene.service<UiSystem>();
    const ScreenRect safe = safeRectOf(screen);
    const ScreenRect whole{0, 0, screen.x, screen.y};
    const UiSystem::DrawOrder order = ui->drawOrder();

    struct Placed {
        SceneObject* object;
        ScreenRect rect;
        size_t drawn;
    };
    std::vector<Placed> controls, texts, images;
    for (size_t i = 0; i < order.size(); ++i) {
        SceneObject* o = order[i];
        auto rect = screenRectOf(*o, screen);
        // Objects outside a canvas or without area are skipped, which also keeps them out of every
        // later pass.
        if (!rect || rect->width <= 0 || rect->height <= 0) continue;
        // The three tests are independent: one object with a button, an image and a text enters
        // all three lists.
        if (controlOf(*o)) controls.push_back({o, *rect, i});
        if (auto* t = o->get<Text>(); t && t->enabled() && !t->text.empty())
            texts.push_back({o, *rect, i});
        if (auto* img = o->get<Image>(); img && img->enabled() && img->color.a > 0.5f)
            images.push_back({o, *rect, i});
    }

    for (const Placed& c : controls)
        if (!inside(c.rect, safe))
            problems.push_back(c.object->path() + ": cut off by the screen's edge at " +
                               describe(c.rect));
    for (const Placed& t : texts)
        if (!inside(t.rect, safe))
            problems.push_back(t.object->path() + ": text cut off by the screen's edge at " +
                               describe(t.rect));

    // Controls a press reaches at their middle: the ones a player sees as there to press.
    std::vector<const Placed*> reachable;
    // A control covered at its centre by another widget gets a different pointer back and drops
    // out, so controls hidden under an open panel are not reported as overlapping.
    for (const Placed& c : controls)
        if (ui->widgetAt(c.rect.center(), screen) == controlOf(*c.object)) reachable.push_back(&c);
    for (size_t i = 0; i < reachable.size(); ++i)
        for (size_t j = i + 1; j < reachable.size(); ++j) {
            const Placed& a = *reachable[i];
            const Placed& b = *reachable[j];
            if (related(*a.object, *b.object)) continue;
            // Requires more than one square pixel in common, so controls that merely touch or
            // differ by rounding pass.
            if (overlapArea(a.rect, b.rect) > kSlack * kSlack)
                problems.push_back(a.object->path() + ": overlaps " + b.object->path());
        }

    // A text under an image of another panel drawn above it. What lies under a dimmer over the
    // whole screen is meant to be out of the way while that panel shows.
    for (const Placed& t : texts) {
        // Dimmers are sought among all the images first, because one may come later in the list
        // than an image that covers the text.
        bool dimmed = false;
        for (const Placed& img : images)
            dimmed = dimmed || (img.drawn > t.drawn && inside(whole, img.rect) &&
                                !related(*img.object, *t.object));
        if (dimmed) continue;
        for (const Placed& img : images) {
            // Images drawn before the text lie beneath it, and those of the text's own panel are
            // taken as its background.
            if (img.drawn <= t.drawn || panelOf(*img.object) == panelOf(*t.object)) continue;
            const float area = overlapArea(t.rect, img.rect);
            // Each image must cover more than a quarter of the text by itself: a 100 x 20 text
            // needs over 500 square pixels. Partial covers by several images are not added up.
            if (area > 0.25f * t.rect.width * t.rect.height) {
                problems.push_back(t.object->path() + ": text covered by " + img.object->path());
                // One covering image is enough; a text is reported as covered at most once.
                break;
            }
        }
    }
    return problems;
}

}  // namespace iron
