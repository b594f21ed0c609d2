// Widget rules: shown with parents, image fills, slider ranges, toggle events.
#include "ui_fixture.h"

namespace iron::test {
namespace {

using WidgetsTest = UiTest;

TEST_F(WidgetsTest, ShownOnlyWhenItAndEveryParentAreOn) {
    auto& panel = widget("Panel", {}, {400, 400, 0});
    auto& row = widget("Row", {}, {400, 100, 0}, &panel);
    auto& label = row.add<Text>();
    struct Case {
        bool canvasOn, panelOn, rowOn, enabled, shown;
    };
    // The first row has everything on and each later row turns off a single switch, so a failure
    // points to the one that was ignored.
    const Case cases[] = {
        {true, true, true, true, true},   {false, true, true, true, false},
        {true, false, true, true, false}, {true, true, false, true, false},
        {true, true, true, false, false},
    };
    for (const auto& c : cases) {
        // All four switches are set for each row, so nothing is carried over from the row before.
        canvas->object().setActive(c.canvasOn);
        panel.setActive(c.panelOn);
        row.setActive(c.rowOn);
        label.setEnabled(c.enabled);
        EXPECT_EQ(UiSystem::isShown(label), c.shown)
            << c.canvasOn << c.panelOn << c.rowOn << c.enabled;
    }
    // The drawing list holds exactly what is shown.
    canvas->object().setActive(true);
    panel.setActive(true);
    row.setActive(false);
    // The panel has a rectangle but no image or text, and is listed all the same: the list goes by
    // what is shown, not by what has something to paint.
    auto order = ui().drawOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), &panel), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), &row), order.end());
}

TEST_F(WidgetsTest, FillAmountsByMode) {
    struct Case {
        const char* name;
        FillMode mode;
        FillOrigin origin;
        bool clockwise;
        float amount;
        // A place in the image as fractions of its size, x from the left and y from the bottom:
        // with a 0.3 fill from the bottom, y = 0.2 is filled.
        Vec2 point;
        bool filled;
    };
    // In the radial rows the angle is taken round the image's centre. From the bottom, clockwise,
    // (0.2, 0.45) lies about 80 degrees round, or 0.22 of a turn, which is inside 0.26. Its mirror
    // (0.8, 0.45) lies at about 0.78 and is outside, until the direction is reversed. From the
    // top, (0.9, 0.5) is at 0.25 and within the half, while (0.1, 0.6) is at about 0.79. An amount
    // of zero fills nothing, not even a point right on the starting edge.
    const Case cases[] = {
        {"no fill shows all", FillMode::None, FillOrigin::Bottom, true, 0.1f, {0.9f, 0.9f}, true},
        {"horizontal from the left, inside",
         FillMode::Horizontal,
         FillOrigin::Left,
         true,
         0.5f,
         {0.4f, 0.5f},
         true},
        {"horizontal from the left, beyond",
         FillMode::Horizontal,
         FillOrigin::Left,
         true,
         0.5f,
         {0.6f, 0.5f},
         false},
        {"horizontal from the right",
         FillMode::Horizontal,
         FillOrigin::Right,
         true,
         0.25f,
         {0.8f, 0.5f},
         true},
        {"horizontal default origin is the left",
         FillMode::Horizontal,
         FillOrigin::Bottom,
         true,
         0.25f,
         {0.8f, 0.5f},
         false},
        {"vertical from the bottom",
         FillMode::Vertical,
         FillOrigin::Bottom,
         true,
         0.3f,
         {0.5f, 0.2f},
         true},
        {"vertical from the top",
         FillMode::Vertical,
         FillOrigin::Top,
         true,
         0.3f,
         {0.5f, 0.2f},
         false},
        {"empty shows nothing", FillMode::Vertical, FillOrigin::Bottom, true, 0, {0.5f, 0}, false},
        // Radial from the bottom, clockwise on screen: bottom, then left, then top, then right.
        {"radial quarter covers bottom-left",
         FillMode::Radial360,
         FillOrigin::Bottom,
         true,
         0.26f,
         {0.2f, 0.45f},
         true},
        {"radial quarter misses bottom-right",
         FillMode::Radial360,
         FillOrigin::Bottom,
         true,
         0.26f,
         {0.8f, 0.45f},
         false},
        {"radial anticlockwise goes right first",
         FillMode::Radial360,
         FillOrigin::Bottom,
         false,
         0.26f,
         {0.8f, 0.45f},
         true},
        {"radial from the top, half",
         FillMode::Radial360,
         FillOrigin::Top,
         true,
         0.5f,
         {0.9f, 0.5f},
         true},
        {"radial from the top, half, left side",
         FillMode::Radial360,
         FillOrigin::Top,
         true,
         0.5f,
         {0.1f, 0.6f},
         false},
        {"radial full", FillMode::Radial360, FillOrigin::Left, true, 1, {0.99f, 0.01f}, true},
        {"radial empty", FillMode::Radial360, FillOrigin::Left, true, 0, {0.1f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        // A bare image with no scene object or canvas is enough, since the answer depends on the
        // fill fields set here alone.
        Image img;
        img.fillMode = c.mode;
        img.fillOrigin = c.origin;
        img.clockwise = c.clockwise;
        img.setFillAmount(c.amount);
        EXPECT_EQ(img.isFilledAt(c.point), c.filled) << c.name;
    }
}

TEST_F(WidgetsTest, FillAmountIsKeptWithinZeroAndOne) {
    Image img;
    img.fillMode = FillMode::Horizontal;
    img.setFillAmount(1.7f);
    EXPECT_EQ(img.fillAmount(), 1);
    img.setFillAmount(-0.2f);
    EXPECT_EQ(img.fillAmount(), 0);
    img.setFillAmount(0.4f);
    // The filled part is given in the same fractions: 0.4 of the width and the full height. The
    // origin was left at its default, which for a horizontal fill means the left edge.
    auto part = img.filledPart();
    EXPECT_FLOAT_EQ(part.x1, 0.4f);
    EXPECT_FLOAT_EQ(part.y1, 1);
    // A loaded value out of range reads clamped as well.
    const FieldInfo* f = registry().of<Image>().field("fillAmount");
    // Writing through the field's address goes round setFillAmount() and its clamping, so
    // fillAmount() itself has to bring the 3 down to 1. The cast is right just as long as the
    // field is stored as a float.
    ASSERT_NE(f, nullptr);
    *static_cast<float*>(f->address(img)) = 3;
    EXPECT_EQ(img.fillAmount(), 1);
}

TEST_F(WidgetsTest, SliderKeepsItsValueInRange) {
    Slider progress;
    progress.setMinValue(0);
    progress.setMaxValue(100);
    progress.setValue(90);
    EXPECT_EQ(progress.value(), 90);
    EXPECT_FLOAT_EQ(progress.normalizedValue(), 0.9f);
    progress.setValue(130);
    EXPECT_EQ(progress.value(), 100);

    // A health bar: maximum first, then the value; a lower maximum pulls the value down.
    Slider health;
    // setValue() cuts to the range in force at that moment, so a value set before its maximum
    // could be cut by the old one. The minimum is not set here and is 0 by default, which is where
    // -25 ends up.
    health.setMaxValue(150);
    health.setValue(-25);
    EXPECT_EQ(health.value(), 0);
    health.setValue(120);
    // The value of 120 is brought into the new range by this call, with no further setValue().
    health.setMaxValue(100);
    EXPECT_EQ(health.value(), 100);

    Slider stat;
    stat.setMaxValue(10);
    stat.setWholeNumbers(true);
    // Whole numbers are rounded to the nearest, so 6.6 becomes 7 and is not cut down to 6.
    stat.setValue(6.6f);
    EXPECT_EQ(stat.value(), 7);
    Slider empty;
    // Minimum and maximum are now both 0, so dividing by the length of the range would be 0 / 0.
    // The share along the slider is defined as 0 instead.
    empty.setMaxValue(0);
    EXPECT_EQ(empty.normalizedValue(), 0);
}

TEST_F(WidgetsTest, ToggleTellsItsHandlersOnlyWhenItChanges) {
    auto& t = widget("Sound", {}, {60, 60, 0}).add<Toggle>();
    auto& check = h.make("Check", &t.object());
    t.checkmark = ObjectRef(check);
    // This binding has no argument of its own, so the handler is given the toggle's new value, as
    // 1 or 0. The next one brings its own text and gets that instead.
    t.onValueChanged.push_back(Binding{ObjectRef(probe->object()), "UiProbe", "noteInt", {}});
    t.onValueChanged.push_back(
        Binding{ObjectRef(probe->object()), "UiProbe", "note", std::string("changed")});
    // The toggle starts off, so this first call is a change and the repeated one is not. Two
    // changes with two handlers make the four notes expected below.
    t.setIsOn(true);
    t.setIsOn(true);
    t.setIsOn(false);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"1", "changed", "0", "changed"}));
    EXPECT_FALSE(check.activeSelf());
    // Skips the handlers but still switches the checkmark object, so what is drawn never disagrees
    // with the value.
    t.setIsOnSilently(true);
    EXPECT_EQ(probe->calls.size(), 4u);
    EXPECT_TRUE(check.activeSelf());

    probe->calls.clear();
    // The toggle was left on by the silent call, so the press turns it off. As with a button, the
    // change and its handlers wait for the step.
    EXPECT_EQ(ui().press({640, 360}), &t);
    h.step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"0", "changed"}));
    EXPECT_FALSE(t.isOn());
}

TEST_F(WidgetsTest, BindingToAMissingHandlerIsReportedNotFatal) {
    auto& b = button("broken", {}, {100, 100, 0});
    b.onPress.push_back(Binding{ObjectRef(probe->object()), "UiProbe", "noSuchMethod", {}});
    // Calling press() on the button itself runs the handlers straight away, so no step is needed.
    // It answers true although one of its two bindings cannot be carried out; the good one still
    // runs and the bad one goes to the log.
    EXPECT_TRUE(b.press());
    EXPECT_EQ(probe->calls, std::vector<std::string>{"broken"});
    EXPECT_TRUE(h.log().contains("UiProbe has no method noSuchMethod"));
}

}  // namespace
}  // namespace iron::test

namespace iron::test {
namespace {

TEST_F(WidgetsTest, CopyOfAPopUpCanvasCarriesEveryWidgetValue) {
    // The damage pop-up is a copy of a whole canvas; every widget field must come along.
    auto& popUp = h.make("PopUpCanvas");
    popUp.add<Canvas>().sortOrder = 3;
    auto& label = h.make("EnemyDamage", &popUp);
    label.add<UiRect>().size = {240, 60, 0};
    auto& text = label.add<Text>();
    text.text = "-25";
    text.color = Color::red();
    auto& img = label.add<Image>();
    img.fillMode = FillMode::Radial360;
    img.setFillAmount(0.25f);
    auto& s = label.add<Slider>();
    s.setMaxValue(150);
    s.setValue(90);
    auto& t = label.add<Toggle>();
    t.setIsOnSilently(true);
    auto& b = label.add<Button>();
    b.interactable = false;
    // The target lies inside the tree that is about to be copied, so the copy has to redirect this
    // reference to its own label.
    b.onPress.push_back(Binding{ObjectRef(label), "Text", "setText", std::string("pressed")});

    SceneObject& copy = h.scene().copy(popUp, Vec3{}, Quat::identity());
    SceneObject* l = copy.findChild("EnemyDamage");
    // Stops the test here if the child did not come along, because everything below goes through
    // this pointer.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(copy.get<Canvas>()->sortOrder, 3);
    EXPECT_EQ(l->get<UiRect>()->size, Vec3(240, 60, 0));
    EXPECT_EQ(l->get<Text>()->text, "-25");
    EXPECT_EQ(l->get<Text>()->color, Color::red());
    EXPECT_EQ(l->get<Image>()->fillMode, FillMode::Radial360);
    EXPECT_FLOAT_EQ(l->get<Image>()->fillAmount(), 0.25f);
    EXPECT_EQ(l->get<Slider>()->maxValue(), 150);
    EXPECT_EQ(l->get<Slider>()->value(), 90);
    EXPECT_TRUE(l->get<Toggle>()->isOn());
    ASSERT_EQ(l->get<Button>()->onPress.size(), 1u);
    EXPECT_FALSE(l->get<Button>()->interactable);
    // The handler points at the copy's label, not the original's.
    l->get<Button>()->interactable = true;
    // The copy took over interactable as false, which is why it was switched back on first. The
    // handler runs within this call, so the text can be checked at once.
    l->get<Button>()->press();
    EXPECT_EQ(l->get<Text>()->text, "pressed");
    // Had the copied binding kept its old target, this text would now read "pressed" and the
    // copy's would still be "-25".
    EXPECT_EQ(text.text, "-25");
}

}  // namespace
}  // namespace iron::test
