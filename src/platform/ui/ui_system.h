// UiSystem: a scene's interface as a whole: what is shown, what is on top, where presses go.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/ui/layout.h"

namespace iron {

class Button;
class Toggle;
class Component;
class Engine;

/// Per-scene service. Presses are routed when they happen, against the screen as it is then,
/// and the widget acts in the next input step of the frame loop (step 2), never in the
/// middle of another component's callback.
class UiSystem : public SceneService {
  public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    /// A widget is shown when its object and all the object's parents are switched on (and,
    /// for a component, when it is enabled itself).
    static bool isShown(const SceneObject& object);
    static bool isShown(const Component& widget);

    /// The scene's shown interface objects in drawing order, first drawn first: canvases by
    /// sort order (then scene order), inside each a parent before its children and earlier
    /// siblings before later ones. Later objects are drawn above earlier ones.
    std::vector<SceneObject*> drawOrder() const;
    /// The widget a press at `point` (screen pixels from the bottom-left) goes to: the topmost
    /// shown, enabled, interactable button, toggle or slider under it, unless a blocking image
    /// drawn above it is in the way. Null when nothing takes it.
    Component* widgetAt(Vec2 point, Vec2 screen = uiScreenSize()) const;

    /// A tap at `point`: finds the widget now, queues its action for the input step and
    /// returns it (null when the tap hits nothing that acts).
    Component* press(Vec2 point, Vec2 screen = uiScreenSize());
    /// A finger (any id; the mouse is one too) came down at `point`: the same as `press`, and a
    /// button it lands on stays held by that finger until `touchUp`, or until `touchMove`
    /// takes the finger off it. A finger that slides off a hold control onto another presses
    /// and holds that one (a thumb rocking across the drive pad). Returns the pressed widget.
    Component* touchDown(int finger, Vec2 point, Vec2 screen = uiScreenSize());
    void touchMove(int finger, Vec2 point, Vec2 screen = uiScreenSize());
    void touchUp(int finger);
    /// Every finger lets go (a source removed, the window losing its touches).
    void releaseAllTouches();
    /// The button `finger` holds, or null.
    Button* heldBy(int finger) const;

    /// Queues a press of `button` as if it were tapped (bots, keyboard shortcuts). False, with
    /// nothing queued, when it is not shown or not interactable.
    bool pressButton(Button& button);
    bool pressToggle(Toggle& toggle);

    /// Lets go of held buttons that were hidden or made not interactable, then runs the queued
    /// presses and releases; each pressed widget is checked again first (still there, shown
    /// and interactable), a released one only for being still there. The frame loop's input step
    /// calls it; so does the input module after it has polled its sources, so that their presses
    /// act in the same frame.
    void runPending();
    size_t pendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        ComponentHandle widget;
        bool atPoint = false;
        bool release = false;
        Vec2 point, screen;
        uint64_t notBefore = 0;  // frame number
    };
    void queue(Pending p);
    static bool takesPresses(const Component& c);
    void hold(int finger, Button& button);
    void letGo(int finger);

    Scene& scene_;
    // The objects holding a canvas, in scene order, as of the scene's structure version.
    mutable std::vector<SceneObject*> canvases_;
    mutable uint64_t canvasesVersion_ = ~uint64_t(0);
    std::vector<Pending> pending_;
    std::map<int, ComponentHandle> holds_;  // finger → the button it holds
    bool running_ = false;
    // Storage kept from run to run: the presses being run, and the fingers let go.
    std::vector<Pending> runningNow_;
    std::vector<int> gone_;
    Engine* hookEngine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace iron
