// Point lights in drawing: a lamp shows its light's colour, and a point light lights what is near.
#include <gtest/gtest.h>

#include "drawing.h"
#include "platform/render/point_lights.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "testkit/harness.h"

namespace iron {
namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Pixel {
    int r, g, b;
};

// A camera 6 m in front of a grey wall, a small lamp at the centre of the view; a dim sun.
class PointLightDrawing : public testing::Test {
  protected:
    PointLightDrawing() {
        registerVisualComponents();
        registerUiComponents();
        Scene& s = h.scene();
        auto& cam = s.createObject("Camera");
        cam.setPosition({0, 1, -6});
        cam.add<Camera>().isMain = true;
        auto& sun = s.createObject("Sun");
        sun.setRotation(Quat::euler(80, 0, 0));
        sun.add<Light>().color = Color(0.2f, 0.2f, 0.2f, 1);
        test::addMesh(s, "Wall", MeshShape::Box, {0, 1, 2}, {20, 8, 0.2f},
                      Color(0.5f, 0.5f, 0.5f, 1));
        lampMesh = &test::addMesh(s, "Lamp", MeshShape::Sphere, {0, 1, 0}, {0.6f, 0.6f, 0.6f},
                                  Color(0.2f, 1, 0.3f, 1));
        lamp = &lampMesh->object().add<Light>();
        lamp->directional = false;
        lamp->range = 5;
        lamp->intensity = 3;
        lamp->color = Color::red();
    }

    /// Draws the scene and returns the pixel `x`, `y` from the top-left.
    Pixel drawAndRead(test::HiddenWindow& w, int x, int y) {
        setUiScreenSize(w.size);
        w.renderer->draw(&h.scene(), w.size);
        std::vector<unsigned char> px = readPixels(kWidth, kHeight);
        const size_t i = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    test::Harness h;
    MeshRenderer* lampMesh = nullptr;
    Light* lamp = nullptr;
};

TEST_F(PointLightDrawing, TheLampTakesItsLightsColourAndTheWallAroundItIsLit) {
    test::HiddenWindow w(kWidth, kHeight);
    ASSERT_TRUE(w) << w.error;
    h.step(2);
    const Pixel red = drawAndRead(w, kWidth / 2, kHeight / 2);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    // Beside the lamp the wall is reddened by it; out of its reach (about 6 m to the side),
    // it is not.
    const Pixel near = drawAndRead(w, kWidth / 2 + 30, kHeight / 2);
    const Pixel far = drawAndRead(w, kWidth / 2 + 110, kHeight / 2);
    EXPECT_GT(near.r - near.g, 30);
    EXPECT_LT(std::abs(far.r - far.g), 6);

    lamp->color = Color::green();  // the mech stands guard
    const Pixel green = drawAndRead(w, kWidth / 2, kHeight / 2);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 60);

    lamp->setEnabled(false);  // an unlit lamp is a plain mesh in its own colour
    const Pixel plain = drawAndRead(w, kWidth / 2, kHeight / 2);
    EXPECT_LT(plain.r, 120);
}

TEST(PointLights, TheNearestActiveOnesThatReachAnythingAtMostEight) {
    registerVisualComponents();
    test::Harness h;
    Scene& s = h.scene();
    auto point = [&](const char* name, float z, float range = 5) -> Light& {
        auto& o = s.createObject(name);
        o.setPosition({0, 0, z});
        Light& l = o.add<Light>();
        l.directional = false;
        l.range = range;
        return l;
    };
    for (int i = 0; i < 10; ++i) point("Far", 100.0f + float(i));
    point("Near", 3);
    point("Nowhere", 1, 0);
    point("Off", 2).setEnabled(false);
    s.createObject("Sun").add<Light>();
    h.step();
    std::vector<render::PointLight> lights;
    render::gatherPointLights(s, Vec3(), lights);
    ASSERT_EQ(lights.size(), size_t(render::kMaxPointLights));
    EXPECT_EQ(lights[0].position.z, 3);
    EXPECT_EQ(lights[1].position.z, 100);
    EXPECT_EQ(lights.back().position.z, 106);
}

}  // namespace
}  // namespace iron
