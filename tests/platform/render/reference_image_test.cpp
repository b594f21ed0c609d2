// A small scene with meshes, a text, a filled image and a slider drawn into a hidden window
// and compared with its reference picture. IRON_RECORD_REFERENCE=1 records it anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "drawing.h"
#include "image_compare.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "platform/window/window.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Builds one fixed scene, draws it once into a hidden window, and either saves the pixels as the
// new reference or measures them against the saved one. The two small object helpers feed
// buildFixture, which has to run before the harness steps and the draw. Alpha is made opaque
// before the pixels go either way. A small share of failing pixels is accepted; beyond it, the
// drawn image and the difference picture are written out.
constexpr int kWidth = 640, kHeight = 360;

// Returns the object rather than its renderer, so that a caller can go on to turn it, as the crate
// is.
SceneObject& mesh(Scene& s, const char* name, MeshShape shape, Vec3 at, Vec3 size, Color c) {
    return test::addMesh(s, name, shape, at, size, c).object();
}

SceneObject& widget(Scene& s, SceneObject& parent, const char* name, Vec3 anchor, Vec3 pos, Vec3 size) {
    auto& o = s.createObject(name, &parent);
    auto& r = o.add<UiRect>();
    // Equal anchors pin the rect to a single point of its parent instead of stretching it between
    // two.
    r.anchorMin = r.anchorMax = anchor;
    r.size = size;
    r.setLocalPosition(pos);
    return o;
}

void buildFixture(Scene& s) {
    auto& cam = s.createObject("Main Camera");
    cam.setPosition({0, 4, -10});
    cam.setRotation(Quat::euler(15, 0, 0));
    cam.add<Camera>().isMain = true;
    auto& sun = s.createObject("Sun");
    sun.setRotation(Quat::euler(50, 30, 0));
    sun.add<Light>().color = Color(1, 0.95f, 0.85f, 1);
    mesh(s, "Ground", MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, Color(0.55f, 0.5f, 0.35f, 1));
    mesh(s, "Crate", MeshShape::Box, {-3, 1, 2}, {2, 2, 2}, Color(0.7f, 0.4f, 0.2f, 1)).setRotation(Quat::euler(0, 30, 0));
    mesh(s, "Ball", MeshShape::Sphere, {0, 1, 1}, {2, 2, 2}, Color(0.2f, 0.5f, 0.8f, 1));
    mesh(s, "Tower", MeshShape::Cylinder, {3, 1.5f, 3}, {1.5f, 3, 1.5f}, Color(0.6f, 0.6f, 0.65f, 1));
    mesh(s, "Spike", MeshShape::Cone, {5, 1, 0}, {1.2f, 2, 1.2f}, Color(0.8f, 0.2f, 0.2f, 1));

    auto& canvas = s.createObject("Canvas");
    canvas.add<Canvas>();
    auto& title = widget(s, canvas, "Title", {0.5f, 1, 0}, {0, -60, 0}, {900, 80, 0});
    auto& t = title.add<Text>();
    t.text = "Destroy Enemy Tanks & Turrets";
    t.fontSize = 48;
    t.color = Color::yellow();
    auto& fire = widget(s, canvas, "FireFill", {1, 0, 0}, {-140, 140, 0}, {160, 160, 0});
    auto& img = fire.add<Image>();
    img.color = Color(1, 0.3f, 0.1f, 0.9f);
    img.fillMode = FillMode::Radial360;
    // 0.65 of a full circle is 234 degrees, so the picture holds both a filled and an empty part
    // of the radial image.
    img.setFillAmount(0.65f);
    auto& bar = widget(s, canvas, "Health", {0, 1, 0}, {220, -150, 0}, {360, 30, 0});
    auto& slider = bar.add<Slider>();
    // The maximum goes first, so that 350 lies within the range when it is set, whatever the
    // default maximum is.
    slider.setMaxValue(500);
    slider.setValue(350);
    bar.add<Image>().color = Color(0.9f, 0.15f, 0.15f, 1);
}

TEST(ReferenceImage, FixtureSceneMatchesItsReference) {
    registerVisualComponents();
    registerUiComponents();
    test::Harness h;
    buildFixture(h.scene());
    // No window exists during the steps, so the screen size is given by hand here and replaced by
    // the window's own before the draw.
    setUiScreenSize({kWidth, kHeight});
    h.step(2);

    test::HiddenWindow drawing(kWidth, kHeight);
    ASSERT_TRUE(drawing) << drawing.error;
    auto& renderer = drawing.renderer;
    Vec2 size = drawing.size;
    // A drawable of another width, as on a scaled display, would not fit the kWidth by kHeight
    // readback below.
    ASSERT_EQ(size.x, kWidth);
    setUiScreenSize(size);
    renderer->draw(&h.scene(), size);
    test::RgbaImage actual{kWidth, kHeight, readPixels(kWidth, kHeight)};
    // Starting at 3 and going by 4 touches alpha bytes only. compareImages ignores alpha, but the
    // PNG files written below would otherwise keep the framebuffer's alpha and could look
    // see-through.
    for (size_t i = 3; i < actual.pixels.size(); i += 4) actual.pixels[i] = 255;

    const std::string reference = IRON_FIXTURES_DIR "/render/reference.png";
    const char* record = std::getenv("IRON_RECORD_REFERENCE");
    if (record && std::string(record) == "1") {
        ASSERT_TRUE(writePng(reference, kWidth, kHeight, actual.pixels));
        // A recording run counts as skipped, since comparing the image with a file just made from
        // it would prove nothing.
        GTEST_SKIP() << "recorded " << reference;
    }
    test::RgbaImage expected;
    ASSERT_TRUE(test::loadPng(reference, expected)) << "no reference at " << reference
                                                    << " (record it with IRON_RECORD_REFERENCE=1)";
    auto cmp = test::compareImages(actual, expected);
    // This has to come before the share is looked at: for unequal sizes the share stays 0 and
    // would pass.
    ASSERT_TRUE(cmp.sameSize);
    // Of the 640 x 360 = 230400 pixels, 2304 may fail; one more fails the test.
    if (cmp.failingShare > 0.01) {
        const char* dir = std::getenv("IRON_TEST_OUTPUT_DIR");
        std::string out = dir ? dir : ".";
        writePng(out + "/reference_actual.png", kWidth, kHeight, actual.pixels);
        writePng(out + "/reference_difference.png", kWidth, kHeight, cmp.difference.pixels);
        ADD_FAILURE() << cmp.failing << " pixels (" << cmp.failingShare * 100 << "%) differ by more than 4/255;"
                      << " see " << out << "/reference_actual.png and reference_difference.png";
    }
}

}  // namespace
}  // namespace iron
