// Screen rectangles from canvas scale, anchors, pivots, sizes, positions and scales.
#include <cmath>

#include "ui_fixture.h"

namespace iron::test {
namespace {

using LayoutTest = UiTest;

TEST_F(LayoutTest, RectanglesFromAnchorsPivotSizePositionAndScale) {
    struct Case {
        const char* name;
        Vec3 anchorMin, anchorMax, pivot, size, position, scale;
        ScreenRect expected;
    };
    // On the reference screen one canvas unit is one pixel.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0},
         {100, 50, 0},
         {},
         {1, 1, 1},
         {590, 335, 100, 50}},
        {"moved",
         {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0},
         {100, 50, 0},
         {10, -20, 0},
         {1, 1, 1},
         {600, 315, 100, 50}},
        {"bottom-left corner",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {200, 100, 0},
         {20, 30, 0},
         {1, 1, 1},
         {20, 30, 200, 100}},
        {"top-right pivot",
         {1, 1, 0},
         {1, 1, 0},
         {1, 1, 0},
         {200, 100, 0},
         {},
         {1, 1, 1},
         {1080, 620, 200, 100}},
        {"stretched full",
         {0, 0, 0},
         {1, 1, 0},
         {0.5f, 0.5f, 0},
         {0, 0, 0},
         {},
         {1, 1, 1},
         {0, 0, 1280, 720}},
        {"stretched with margin",
         {0, 0, 0},
         {1, 0, 0},
         {0.5f, 0, 0},
         {-40, 80, 0},
         {},
         {1, 1, 1},
         {20, 0, 1240, 80}},
        {"scaled about pivot",
         {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0},
         {100, 100, 0},
         {},
         {2, 0.5f, 1},
         {540, 335, 200, 50}},
    };
    for (const auto& c : cases) {
        auto& o = h.make(c.name, &canvas->object());
        auto& r = o.add<UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.size = c.size;
        o.setLocalPosition(c.position);
        o.setLocalScale(c.scale);
        auto got = r.screenRect({1280, 720});
        ASSERT_TRUE(got) << c.name;
        EXPECT_NEAR(got->x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(got->y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(got->width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(got->height, c.expected.height, 1e-3) << c.name;
    }
}

TEST_F(LayoutTest, CanvasScalesChildrenWithTheScreen) {
    auto& parent = widget("Panel", {100, 0, 0}, {400, 200, 0});
    auto& child = widget("Button", {50, 0, 0}, {100, 40, 0}, &parent);
    // Twice the reference resolution: every canvas unit is two pixels.
    auto r = screenRectOf(child, {2560, 1440});
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->center().x, 1280 + 2 * 150, 1e-3);
    EXPECT_NEAR(r->width, 200, 1e-3);
    // Its size in canvas units does not change with the screen.
    Vec2 s = child.get<UiRect>()->rectSize({2560, 1440});
    EXPECT_NEAR(s.x, 100, 1e-3);
    EXPECT_NEAR(s.y, 40, 1e-3);
    // Only the width grew: half the way to double in log space.
    EXPECT_NEAR(canvas->scaleFor({2560, 720}), std::sqrt(2.0f), 1e-4);
    canvas->matchHeight = 0;
    EXPECT_NEAR(canvas->scaleFor({2560, 720}), 2, 1e-4);
}

TEST_F(LayoutTest, AFittingCanvasKeepsItsWholeReferenceOnScreenAndTheInterfaceSizeShrinksIt) {
    canvas->fitInside = true;
    struct Case {
        Vec2 screen;
        UiInsets safe;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, {}, 1},
        {{800, 600}, {}, 0.625f},  // 4:3: the width decides
        {{1680, 720}, {}, 1},
        {{1280, 540}, {}, 0.75f},                          // wide: the height decides
        {{2532, 1170}, {141, 0, 141, 63}, 1107.0f / 720},  // a phone, inside its safe area
    };
    auto& corner = widget("Corner", {-40, -40, 0}, {80, 80, 0});
    corner.get<UiRect>()->anchorMin = corner.get<UiRect>()->anchorMax = {1, 1, 0};
    for (const Case& c : cases) {
        setUiSafeArea(c.safe);
        EXPECT_NEAR(pixelsPerUnitAt(corner, c.screen)->x, c.scale, 1e-4) << c.screen.x;
        // A control in the top-right corner stays there, whole.
        const ScreenRect safe = safeRectOf(c.screen);
        auto r = screenRectOf(corner, c.screen);
        EXPECT_NEAR(r->x + r->width, safe.x + safe.width, 1e-2) << c.screen.x;
        EXPECT_NEAR(r->y + r->height, safe.y + safe.height, 1e-2) << c.screen.x;
    }
    setUiSafeArea({});

    // The player's interface size: smaller round the same anchor.
    setUiScale(0.5f);
    auto r = screenRectOf(corner, {1280, 720});
    EXPECT_NEAR(r->width, 40, 1e-3);
    EXPECT_NEAR(r->x + r->width, 1280, 1e-3);
    setUiScale(2);  // refused: it would not fit
    setUiScale(0.1f);
    EXPECT_EQ(uiScale(), 0.5f);
    EXPECT_TRUE(h.log().contains("interface size"));
    setUiScale(1);
}

TEST_F(LayoutTest, StretchedSizeAndObjectsOutsideACanvas) {
    auto& bar = widget("Bar", {}, {-80, 20, 0});
    bar.get<UiRect>()->anchorMin = {0, 0.5f, 0};
    bar.get<UiRect>()->anchorMax = {1, 0.5f, 0};
    Vec2 s = bar.get<UiRect>()->rectSize({1280, 720});
    EXPECT_NEAR(s.x, 1200, 1e-3);
    EXPECT_NEAR(s.y, 20, 1e-3);

    auto& loose = h.make("Loose").add<UiRect>();
    EXPECT_FALSE(loose.screenRect());
    EXPECT_EQ(loose.rectSize().x, 100);  // its own size, nothing to stretch against
}

TEST_F(LayoutTest, BadScreenSizeIsRefused) {
    setUiScreenSize({0, 720});
    setUiScreenSize({1920, -1});
    EXPECT_EQ(uiScreenSize(), kDefaultUiScreenSize);
    EXPECT_EQ(h.log().count("the screen size must be positive"), 2u);
}

// A phone held sideways: a notch on the left and right, a home bar at the bottom.
const UiInsets kPhone{132, 0, 132, 63};

TEST_F(LayoutTest, TheInterfaceStaysInsideTheSafeAreaWhileBackdropsFillTheScreen) {
    setUiSafeArea(kPhone);
    // Drawn first, so under the panel below; it reaches into the notch on the left.
    button("Under", {-600, 0, 0}, {200, 200, 0});
    auto stretch = [](SceneObject& o) {
        auto* r = o.get<UiRect>();
        r->anchorMin = {0, 0, 0};
        r->anchorMax = {1, 1, 0};
        r->size = {};
        return r;
    };
    // A corner widget straight on the canvas keeps clear of the notch and the home bar.
    auto& corner = widget("Pause", {}, {80, 60, 0});
    corner.get<UiRect>()->anchorMin = corner.get<UiRect>()->anchorMax = {0, 0, 0};
    corner.get<UiRect>()->pivot = {0, 0, 0};
    EXPECT_EQ(screenRectOf(corner)->x, 132);
    EXPECT_EQ(screenRectOf(corner)->y, 63);
    // A panel's backdrop is drawn edge to edge; what it holds stays inside.
    auto& panel = widget("Panel", {}, {});
    stretch(panel);
    auto& inside = widget("Inside", {}, {});
    inside.setParent(&panel, false);
    stretch(inside);
    ScreenRect whole = *screenRectOf(panel), safe = *screenRectOf(inside);
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.width, 1280);
    EXPECT_EQ(whole.height, 720);
    EXPECT_EQ(safe.x, 132);
    EXPECT_EQ(safe.y, 63);
    EXPECT_EQ(safe.width, 1280 - 264);
    EXPECT_EQ(safe.height, 720 - 63);
    // A stretched widget with a margin is not a backdrop: it keeps to the safe area.
    auto& framed = widget("Framed", {}, {});
    stretch(framed)->size = {-20, -20, 0};
    EXPECT_EQ(screenRectOf(framed)->x, 132 + 10);
    // The backdrop blocks presses in the notch too, as it covers it.
    panel.add<Image>().blocksPresses = true;
    EXPECT_EQ(ui().widgetAt({60, 360}), nullptr);
    EXPECT_EQ(ui().widgetAt({1270, 10}), nullptr);
    // No insets: the safe area is the screen.
    setUiSafeArea({});
    EXPECT_EQ(screenRectOf(corner)->x, 0);
}

TEST_F(LayoutTest, SafeAreaInsetsThatMakeNoSenseAreRefusedOrCut) {
    setUiSafeArea({-1, 0, 0, 0});
    setUiSafeArea({0, std::nanf(""), 0, 0});
    EXPECT_EQ(uiSafeArea(), UiInsets());
    EXPECT_EQ(h.log().count("safe-area insets must be zero or more"), 2u);
    // Insets wider than the screen leave an empty safe area, never a negative one.
    setUiSafeArea({900, 500, 900, 500});
    ScreenRect r = safeRectOf({1280, 720});
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
    EXPECT_LE(r.x, 1280);
    EXPECT_LE(r.y, 720);
}

}  // namespace
}  // namespace iron::test
