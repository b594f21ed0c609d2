// UiSystem: a scene's interface as a whole: what is shown, what is on top, where presses go.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/math.h"
#include "platform/core/scratch.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/ui/layout.h"

namespace iron {

class Button;
class Toggle;
class Component;
class Engine;

/// Where the keyboard or a pad moves the focus: towards a side of the screen, or on to the next
/// or previous widget in reading order (Tab, Shift+Tab).
enum class FocusMove { Up, Down, Left, Right, Next, Previous };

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
    /// siblings before later ones. Later objects are drawn above earlier ones. Worked out
    /// afresh on each call into storage kept by the system; read it before the system goes.
    using DrawOrder = ScratchLists<SceneObject*>::Lease;
    DrawOrder drawOrder() const;
    /// The widget a press at `point` (screen pixels from the bottom-left) goes to: the topmost
    /// shown, enabled, interactable button, toggle or slider under it, unless a blocking image
    /// drawn above it is in the way. Null when nothing takes it.
    Component* widgetAt(Vec2 point, Vec2 screen = uiScreenSize()) const;
    /// What a press at `point` meets: the widget that takes it, or a blocking image drawn above
    /// every widget there (`blocked`), or nothing at all (both empty: the bare scene).
    struct Hit {
        Component* widget = nullptr;
        bool blocked = false;
    };
    Hit hitAt(Vec2 point, Vec2 screen = uiScreenSize()) const;
    /// Where a tap reaches `widget`: the middle of its rectangle, when it is shown, takes presses
    /// and nothing drawn above it covers that spot. This is the one rule for every press that
    /// names its widget (keys, pad buttons, the focus, bots): what a blocking panel keeps from
    /// a finger, it keeps from them too.
    std::optional<Vec2> tapPoint(const Component& widget, Vec2 screen = uiScreenSize()) const;
    /// A press by name can reach `widget`: where a tap could, and also a shown, interactable
    /// widget with no place on the screen (not under a canvas), which nothing can cover.
    bool reachable(const Component& widget, Vec2 screen = uiScreenSize()) const;
    /// A shown blocking image covers the whole screen (a pause or end panel): the controls
    /// under it, keys and sticks included, act on nothing.
    bool covered(Vec2 screen = uiScreenSize()) const;
    /// A shown blocking image drawn above `object` lies under `point` (a finger there is the
    /// panel's, not the object's; for controls that are not widgets, like the joystick).
    bool blockedAbove(const SceneObject& object, Vec2 point, Vec2 screen = uiScreenSize()) const;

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
    /// nothing queued, when a tap could not reach it (hidden, not interactable, or covered).
    /// It is checked again when it runs: two presses of "pause" in one frame pause once.
    bool pressButton(Button& button);
    bool pressToggle(Toggle& toggle);

    /// The widgets the keyboard and pads move the focus over: the buttons and toggles a
    /// tap could reach on canvases that take the focus, in reading order (top row first, then
    /// left to right).
    std::vector<Component*> focusable(Vec2 screen = uiScreenSize()) const;
    /// The focused widget while it is still reachable, else null.
    Component* focused(Vec2 screen = uiScreenSize()) const;
    /// Moves the focus (the first widget in reading order takes it when none has it). False
    /// when there is nothing to focus.
    bool moveFocus(FocusMove move, Vec2 screen = uiScreenSize());
    /// Enter: queues a press of the focused widget. With nothing focused, a lone widget is
    /// pressed at once (the loading screen's continue); among several, the first in reading
    /// order takes the focus when `focusFirst` (Enter), and nothing happens otherwise (Space
    /// and a pad's A, which fire in a battle: mashed under a panel they must not press one of
    /// its buttons unasked). False when nothing was pressed or focused.
    bool pressFocused(bool focusFirst = true, Vec2 screen = uiScreenSize());
    /// The focus goes (a finger or the mouse took over).
    void clearFocus();
    /// The mouse pointer hovers at `point` (none: it left the window or a finger took over); the
    /// button under it shows its highlighted look.
    void hoverAt(std::optional<Vec2> point, Vec2 screen = uiScreenSize());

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
        bool named = false;      // pressed by name: must still be reachable when it runs
    };
    void queue(Pending p);
    static bool takesPresses(const Component& c);
    void hold(int finger, Button& button);
    void letGo(int finger);
    void setFocus(Component* widget);
    static void highlight(const ComponentHandle& handle, bool on);

    Scene& scene_;
    std::vector<Pending> pending_;
    std::map<int, ComponentHandle> holds_;  // finger → the button it holds
    ComponentHandle focus_, hover_;
    bool running_ = false;
    // Storage kept from run to run: the presses being run, and the fingers let go.
    std::vector<Pending> runningNow_;
    std::vector<int> gone_;
    // Storage kept from call to call for the drawing order: its canvases, and its lists (one
    // per call in progress, as a press check may ask for the order while reading it).
    struct CanvasRoot {
        SceneObject* object;
        int32_t order;
    };
    mutable PooledVector<CanvasRoot> roots_;  // in the block pool: canvases come and go mid-battle
    mutable ScratchLists<SceneObject*> orders_;
    Engine* hookEngine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace iron
