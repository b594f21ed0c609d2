// UiSystem's focus and hover: which widget the keyboard and pads are on, which the mouse is over.
#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace iron {

namespace {

bool onFocusableCanvas(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const Canvas* c = p->get<Canvas>()) return c->focusable;
    return false;
}

Vec2 centreOf(const Component& c, Vec2 screen) {
    auto rect = screenRectOf(c.object(), screen);
    return rect ? rect->center() : Vec2();
}

// Widgets whose middles are this close in height read as one row.
constexpr float kRowPixels = 12;

}  // namespace

void UiSystem::highlight(const ComponentHandle& handle, bool on) {
    if (auto* b = dynamic_cast<Button*>(handle.getComponent())) b->setHighlighted(on);
}

std::vector<Component*> UiSystem::focusable(Vec2 screen) const {
    struct Entry {
        Component* widget;
        Vec2 centre;
    };
    std::vector<Entry> found;
    for (SceneObject* o : drawOrder()) {
        if (!onFocusableCanvas(*o)) continue;
        Component* w = o->get<Button>();
        if (!w) w = o->get<Toggle>();
        if (w && tapPoint(*w, screen)) found.push_back({w, centreOf(*w, screen)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (std::abs(a.centre.y - b.centre.y) > kRowPixels) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<Component*> out;
    for (const Entry& e : found) out.push_back(e.widget);
    return out;
}

Component* UiSystem::focused(Vec2 screen) const {
    Component* c = focus_.getComponent();
    return c && onFocusableCanvas(c->object()) && tapPoint(*c, screen) ? c : nullptr;
}

void UiSystem::setFocus(Component* widget) {
    if (focus_.getComponent() == widget) return;
    ComponentHandle old = focus_;
    focus_ = widget ? ComponentHandle(widget) : ComponentHandle();
    highlight(old, old.getComponent() && old.getComponent() == hover_.getComponent());
    if (widget) highlight(focus_, true);
}

void UiSystem::clearFocus() {
    setFocus(nullptr);
}

bool UiSystem::moveFocus(FocusMove move, Vec2 screen) {
    const std::vector<Component*> all = focusable(screen);
    if (all.empty()) {
        clearFocus();
        return false;
    }
    Component* now = focused(screen);
    auto at = std::find(all.begin(), all.end(), now);
    if (!now || at == all.end()) {
        setFocus(move == FocusMove::Previous ? all.back() : all.front());
        return true;
    }
    const size_t i = size_t(at - all.begin());
    if (move == FocusMove::Next) {
        setFocus(all[(i + 1) % all.size()]);
        return true;
    }
    if (move == FocusMove::Previous) {
        setFocus(all[(i + all.size() - 1) % all.size()]);
        return true;
    }
    // Towards a side: the nearest widget that way, one straight ahead before one off to the
    // side. With none that way the focus stays.
    const Vec2 way = move == FocusMove::Up     ? Vec2(0, 1)
                     : move == FocusMove::Down ? Vec2(0, -1)
                     : move == FocusMove::Left ? Vec2(-1, 0)
                                               : Vec2(1, 0);
    const Vec2 from = centreOf(*now, screen);
    const auto here = screenRectOf(now->object(), screen);
    if (!here) return true;
    const bool across = way.x != 0;
    // Only a widget whose middle lies past the focused one's edge that way counts: one a few
    // pixels lower in the same row is not "down".
    const float edge = 0.5f * (across ? here->width : here->height);
    Component* best = nullptr;
    float bestScore = 0;
    for (Component* c : all) {
        if (c == now) continue;
        const auto there = screenRectOf(c->object(), screen);
        if (!there) continue;
        const Vec2 d = there->center() - from;
        const float ahead = d.x * way.x + d.y * way.y;
        if (ahead <= edge) continue;
        // Side by side the rectangles overlap or leave a gap: any overlapping one comes before
        // every other, the nearest first (so Down from a wide button reaches the row right
        // under it, and Right along a row stays in the row).
        const float lo = across ? std::max(here->y, there->y) : std::max(here->x, there->x);
        const float hi = across ? std::min(here->y + here->height, there->y + there->height)
                                : std::min(here->x + here->width, there->x + there->width);
        const float gap = std::max(0.0f, lo - hi);
        constexpr float kOffTheLine = 1e6f;
        const float score =
            (gap > 0 ? kOffTheLine : 0) + ahead + 2 * gap + 0.1f * std::abs(across ? d.y : d.x);
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    if (best) setFocus(best);
    return true;
}

bool UiSystem::pressFocused(bool focusFirst, Vec2 screen) {
    if (Component* c = focused(screen)) {
        queue({ComponentHandle(c), false, false, {}, {}, 0, true});
        return true;
    }
    const std::vector<Component*> all = focusable(screen);
    if (all.empty()) return false;
    if (all.size() == 1) {
        queue({ComponentHandle(all.front()), false, false, {}, {}, 0, true});
        return true;
    }
    if (!focusFirst) return false;
    setFocus(all.front());
    return true;
}

void UiSystem::hoverAt(std::optional<Vec2> point, Vec2 screen) {
    Component* now = point ? widgetAt(*point, screen) : nullptr;
    if (!dynamic_cast<Button*>(now)) now = nullptr;
    Component* old = hover_.getComponent();
    if (old == now) return;
    hover_ = now ? ComponentHandle(now) : ComponentHandle();
    if (old) highlight(ComponentHandle(old), old == focus_.getComponent());
    if (now) highlight(hover_, true);
}

}  // namespace iron
