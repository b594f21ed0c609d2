// The scene's sky: default daylight, a scene's own setting, and the game changing it.
#include <gtest/gtest.h>

#include "platform/visual/visual.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Follows the sky's colours through three sources in turn: the built-in default, the material of a
// SkySettings component, and a material set on the service directly. Each step builds on the state
// the one before it left.
TEST(SkyTest, SceneSettingThenGameOverride) {
    registerVisualComponents();
    test::Harness h;
    Sky& sky = h.scene().service<Sky>();
    EXPECT_EQ(sky.topColor(), Sky::kDefaultTop);

    auto desert = std::make_shared<Material>();
    desert->skyTop = Color(1, 0.5f, 0);
    auto& settings = h.make("Sky").add<SkySettings>();
    // Off while the material is set and on again after, so the component becomes active with its
    // material already in place.
    settings.object().setActive(false);
    settings.material = Media<Material>("desert.json", desert);
    settings.object().setActive(true);
    EXPECT_EQ(sky.topColor(), Color(1, 0.5f, 0));

    auto snow = std::make_shared<Material>();
    snow->skyBottom = Color::white();
    sky.setMaterial(Media<Material>("snow.json", snow));
    EXPECT_EQ(sky.material().file(), "snow.json");
    EXPECT_EQ(sky.bottomColor(), Color::white());
}

}  // namespace
}  // namespace iron
