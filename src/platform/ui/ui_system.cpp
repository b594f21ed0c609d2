// UiSystem: drawing order, the topmost widget under a point, and presses run in the input step.
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/small_sort.h"
#include "platform/engine/component_roster.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace iron {

// Works out what a scene's interface draws and in what order, finds what lies under a point by
// walking that order, and turns presses into queued entries. Taps, finger presses and presses by
// name all go through `queue`, and `runPending` acts on them later from a hook in the input phase.
// Holding is split: `holds_` and a button's holders change at once, while its press and release
// wait in the queue. Widgets are checked when queued and again when run, because an earlier
// handler may have hidden or removed them.
UiSystem::UiSystem(Scene& scene) : scene_(scene) {}

// The hook captures `this`, so it must not outlive the system. It is removed only while the engine
// it was added to is still the current one; otherwise `hookEngine_` is compared but not followed.
UiSystem::~UiSystem() {
    if (hookId_ && Engine::currentOrNull() == hookEngine_) hookEngine_->removePhaseHook(hookId_);
}

bool UiSystem::isShown(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (!o->activeSelf() || o->isRemoved()) return false;
    return true;
}

bool UiSystem::isShown(const Component& widget) {
    return widget.enabled() && !widget.isRemoved() && isShown(widget.object());
}

namespace {

// The search starts at the parent, so an object's own canvas does not count. A nested canvas is
// left out of the roots because `collect` reaches it through the outer one; as a root too, its
// widgets would be listed twice. Its own `sortOrder` therefore has no effect.
bool hasCanvasAbove(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

// The parent goes in before its children, which gives the back-to-front order. A switched-off
// object or a disabled canvas returns before it is added, and so drops everything under it.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeSelf() || o.isRemoved()) return;
    if (const Canvas* c = o.get<Canvas>(); c && !c->enabled()) return;
    out.push_back(&o);
    for (const auto& ch : o.children()) collect(*ch, out);
}

}  // namespace

UiSystem::DrawOrder UiSystem::drawOrder() const {
    PooledVector<CanvasRoot>& roots = roots_;
    roots.clear();
    for (Canvas* canvas : ComponentRoster<Canvas>::inSceneOrder(scene_)) {
        SceneObject& o = canvas->object();
        // An object's first canvas stands for it, as the drawing reads that one.
        if (o.get<Canvas>() == canvas && !hasCanvasAbove(o) && isShown(o))
            roots.push_back({&o, canvas->sortOrder});
    }
    // The sort must be stable so that canvases of equal order stay in scene order: A, B, C with
    // orders 5, 0, 5 come out as B, A, C.
    smallStableSort(roots.begin(), roots.end(),
                    [](const CanvasRoot& a, const CanvasRoot& b) { return a.order < b.order; });
    DrawOrder out = orders_.take();
    for (const CanvasRoot& r : roots) collect(*r.object, out.list());
    return out;
}

bool UiSystem::takesPresses(const Component& c) {
    if (!c.enabled() || c.isRemoved()) return false;
    if (auto* b = dynamic_cast<const Button*>(&c)) return b->interactable;
    if (auto* t = dynamic_cast<const Toggle*>(&c)) return t->interactable;
    if (auto* s = dynamic_cast<const Slider*>(&c)) return s->interactable;
    return false;
}

// Walks the whole order from back to front and lets each match overwrite the one before, so the
// last match is the topmost. A button on a blocking panel wins because children come after their
// parent; a panel drawn after the button leaves `widget` null and `blocked` true.
UiSystem::Hit UiSystem::hitAt(Vec2 point, Vec2 screen) const {
    Hit top;
    for (SceneObject* o : drawOrder()) {
        Component* taker = nullptr;
        bool blocks = false;
        for (const auto& c : o->components()) {
            if (takesPresses(*c)) {
                taker = c.get();
                break;
            }
            if (auto* img = dynamic_cast<const Image*>(c.get());
                img && img->enabled() && img->blocksPresses)
                blocks = true;
        }
        // An object that neither takes nor blocks presses lets them through to what is drawn
        // beneath. One with both a taker and a blocking image counts as the taker.
        if (!taker && !blocks) continue;
        auto rect = screenRectOf(*o, screen);
        if (!rect || !rect->contains(point)) continue;
        top = {taker, taker == nullptr};  // a blocking image: the press stops there
    }
    return top;
}

Component* UiSystem::widgetAt(Vec2 point, Vec2 screen) const {
    return hitAt(point, screen).widget;
}

// Objects count only once the walk has passed `object`, which includes its own children. If
// `object` is not in the drawing order, the answer is false.
bool UiSystem::blockedAbove(const SceneObject& object, Vec2 point, Vec2 screen) const {
    bool above = false;
    for (SceneObject* o : drawOrder()) {
        if (o == &object) {
            above = true;
            continue;
        }
        if (!above) continue;
        const Image* img = o->get<Image>();
        if (!img || !img->enabled() || !img->blocksPresses) continue;
        if (auto rect = screenRectOf(*o, screen); rect && rect->contains(point)) return true;
    }
    return false;
}

// Only the middle is tested: a widget covered at its edges still has a tap point, and one covered
// just at its centre has none.
std::optional<Vec2> UiSystem::tapPoint(const Component& widget, Vec2 screen) const {
    if (!isShown(widget) || !takesPresses(widget)) return std::nullopt;
    auto rect = screenRectOf(widget.object(), screen);
    if (!rect) return std::nullopt;
    const Vec2 centre = rect->center();
    if (widgetAt(centre, screen) != &widget) return std::nullopt;
    return centre;
}

bool UiSystem::reachable(const Component& widget, Vec2 screen) const {
    if (!screenRectOf(widget.object(), screen)) return isShown(widget) && takesPresses(widget);
    return tapPoint(widget, screen).has_value();
}

// One image must hold all four corner points by itself; two panels that each cover half the screen
// do not add up.
bool UiSystem::covered(Vec2 screen) const {
    for (SceneObject* o : drawOrder()) {
        const Image* img = o->get<Image>();
        if (!img || !img->enabled() || !img->blocksPresses) continue;
        auto rect = screenRectOf(*o, screen);
        // Half a pixel in from each corner: a panel stretched over the screen covers it all.
        if (rect && rect->contains({0.5f, 0.5f}) && rect->contains({screen.x - 0.5f, 0.5f}) &&
            rect->contains({0.5f, screen.y - 0.5f}) &&
            rect->contains({screen.x - 0.5f, screen.y - 0.5f}))
            return true;
    }
    return false;
}

Component* UiSystem::press(Vec2 point, Vec2 screen) {
    Component* w = widgetAt(point, screen);
    if (w) queue({ComponentHandle(w), true, false, point, screen, 0});
    return w;
}

Component* UiSystem::touchDown(int finger, Vec2 point, Vec2 screen) {
    letGo(finger);  // a finger that comes down again has lifted first
    clearFocus();   // the player took to the screen: the keys' focus goes
    Component* w = press(point, screen);
    if (auto* b = dynamic_cast<Button*>(w)) hold(finger, *b);
    return w;
}

// Inside the held button's rectangle nothing changes. Past it the finger lets go, and only a
// finger that came off a hold control can take another, its release queued ahead of the new press.
// If it lands on no hold control its entry is gone, so later moves do nothing until the next
// `touchDown`.
void UiSystem::touchMove(int finger, Vec2 point, Vec2 screen) {
    auto it = holds_.find(finger);
    if (it == holds_.end()) return;
    auto* held = static_cast<Button*>(it->second.getComponent());
    if (held) {
        auto rect = screenRectOf(held->object(), screen);
        if (rect && rect->contains(point)) return;
    }
    // Read before `letGo`, which erases the entry that `it` points to.
    const bool fromHoldControl = held && held->isHoldControl();
    letGo(finger);
    if (!fromHoldControl) return;
    if (auto* next = dynamic_cast<Button*>(widgetAt(point, screen));
        next && next->isHoldControl()) {
        queue({ComponentHandle(next), false, false, {}, {}, 0});
        hold(finger, *next);
    }
}

void UiSystem::touchUp(int finger) {
    letGo(finger);
}

// `letGo` erases the entry, so each round starts again from `begin()`.
void UiSystem::releaseAllTouches() {
    while (!holds_.empty()) letGo(holds_.begin()->first);
}

Button* UiSystem::heldBy(int finger) const {
    auto it = holds_.find(finger);
    return it == holds_.end() ? nullptr : static_cast<Button*>(it->second.getComponent());
}

// The finger must hold nothing yet, so callers run `letGo` first: overwriting an entry would leave
// the earlier button with a holder that is never removed.
void UiSystem::hold(int finger, Button& button) {
    holds_[finger] = ComponentHandle(&button);
    button.addHolder();
}

// With two fingers on one hold control, the first to lift only removes its holder; the last one
// queues the release. Other buttons get no release entry.
void UiSystem::letGo(int finger) {
    auto it = holds_.find(finger);
    if (it == holds_.end()) return;
    auto* b = static_cast<Button*>(it->second.getComponent());
    holds_.erase(it);
    if (!b) return;
    b->removeHolder();
    if (!b->isHeld() && b->isHoldControl()) queue({ComponentHandle(b), false, true, {}, {}, 0});
}

bool UiSystem::pressButton(Button& button) {
    if (!reachable(button)) return false;
    queue({ComponentHandle(&button), false, false, {}, {}, 0, true});
    return true;
}

bool UiSystem::pressToggle(Toggle& toggle) {
    if (!reachable(toggle)) return false;
    queue({ComponentHandle(&toggle), false, false, {}, {}, 0, true});
    return true;
}

void UiSystem::queue(Pending p) {
    Engine* e = Engine::currentOrNull();
    // A press made by a press handler acts in the next frame's input step, not in this one.
    if (running_ && e) p.notBefore = e->time().frameCount() + 1;
    pending_.push_back(std::move(p));
    // Without a current engine the entry just waits for a direct call to `runPending`.
    if (e && hookEngine_ != e) {
        hookEngine_ = e;
        hookId_ = e->addPhaseHook(FramePhase::Input, [this] { runPending(); });
    }
}

void UiSystem::runPending() {
    // A hold control that disappears under the finger is let go: a drive pad hidden by a
    // transformation must not keep the tank driving.
    std::vector<int>& gone = gone_;
    gone.clear();
    for (const auto& [finger, handle] : holds_)
        if (Component* c = handle.getComponent(); !c || !isShown(*c) || !takesPresses(*c))
            gone.push_back(finger);
    // The fingers are gathered first because `letGo` erases from the map being walked. `running_`
    // is still false here, so the releases it queues are due in this same run.
    for (int finger : gone) letGo(finger);
    // A focused widget that went out of reach (its panel closed or covered) loses the focus.
    if (focus_.getComponent() && !focused()) setFocus(nullptr);

    Engine* e = Engine::currentOrNull();
    const uint64_t frame = e ? e->time().frameCount() : 0;
    // The due presses move to `now`; the others close up in place, in their order.
    std::vector<Pending>& now = runningNow_;
    now.clear();
    // At frame 41, entries A, B, C with `notBefore` 0, 42, 0 leave A and C in `now` and B alone in
    // `pending_`, with `kept` at 1.
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].notBefore <= frame) {
            now.push_back(std::move(pending_[i]));
        } else {
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    }
    pending_.erase(pending_.begin() + std::ptrdiff_t(kept), pending_.end());
    // From here on, presses queued by handlers go to `pending_` for the next frame, so the list
    // being walked does not change.
    running_ = true;
    for (const Pending& p : now) {
        Component* c = p.widget.getComponent();
        // A release skips the shown and interactable checks, since hiding a held control is one of
        // the things that causes it.
        if (p.release) {
            if (auto* b = dynamic_cast<Button*>(c)) b->release();
            continue;
        }
        if (!c || !isShown(*c) || !takesPresses(*c)) continue;
        if (p.named && !reachable(*c)) continue;
        if (auto* b = dynamic_cast<Button*>(c)) {
            b->press();
        } else if (auto* t = dynamic_cast<Toggle*>(c)) {
            t->press();
        } else if (auto* s = dynamic_cast<Slider*>(c); s && p.atPoint) {
            auto rect = screenRectOf(s->object(), p.screen);
            if (!rect) continue;
            // The rectangle is worked out now, with the screen size stored at the press. A point a
            // quarter of the way along x gives 0.25 for LeftToRight and 0.75 for RightToLeft.
            Vec2 f = rect->fractionOf(p.point);
            switch (s->direction) {
                case SliderDirection::LeftToRight:
                    s->setNormalizedValue(f.x);
                    break;
                case SliderDirection::RightToLeft:
                    s->setNormalizedValue(1 - f.x);
                    break;
                case SliderDirection::BottomToTop:
                    s->setNormalizedValue(f.y);
                    break;
                case SliderDirection::TopToBottom:
                    s->setNormalizedValue(1 - f.y);
                    break;
            }
        }
    }
    now.clear();  // let go of the handles now
    running_ = false;
}

}  // namespace iron
