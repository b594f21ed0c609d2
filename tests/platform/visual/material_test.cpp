// Material files: what a good file gives and what each bad one is told.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/registry.h"
#include "platform/visual/visual.h"

namespace iron {
namespace {

// Feeds material text to parseMaterial and a real file to the registered loader, and checks both
// the values read and the error text. A null result means failure, with the reason in the error
// string, which is why the good cases print that string when they fail. The last case does no
// parsing: it checks that a renderer's material copy is separate from the shared one.
TEST(MaterialTest, ColourTextureAndSkyGradient) {
    std::string error;
    auto m = parseMaterial(R"({"color": [0.5, 0.25, 1], "texture": "pictures/sand.png"})",
                           "sand.json", &error);
    ASSERT_TRUE(m) << error;
    // The colour has three numbers in the text, so its alpha comes out as 1.
    EXPECT_EQ(m->color, Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m->texture, "pictures/sand.png");
    // Without its own gradient a material's sky is its colour.
    EXPECT_EQ(m->skyTop, m->color);

    auto sky =
        parseMaterial(R"({"skyTop": [0, 0, 1, 1], "skyBottom": [1, 1, 1]})", "sky.json", &error);
    ASSERT_TRUE(sky) << error;
    EXPECT_EQ(sky->skyTop, Color(0, 0, 1, 1));
    EXPECT_EQ(sky->skyBottom, Color::white());
}

TEST(MaterialTest, EachProblemIsNamedByFileAndPointer) {
    const struct {
        const char* text;
        // How the error must begin: file name, JSON pointer, problem. The pointer to the whole
        // document is empty, hence the two colons in the first two rows.
        const char* message;
    } cases[] = {
        {"{", "m.json: : not valid JSON"},
        {"[1, 2]", "m.json: : expected an object"},
        {R"({"color": [1, 0]})", "m.json: /color: expected a colour"},
        {R"({"color": [1, "red", 0]})", "m.json: /color/1: expected a number"},
        {R"({"skyTop": [1, 2, 0]})", "m.json: /skyTop/1: must be from 0 to 1"},
        {R"({"texture": 3})", "m.json: /texture: expected a picture path"},
        {R"({"colour": [1, 1, 1]})", "m.json: /colour: unknown key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parseMaterial(c.text, "m.json", &error), nullptr) << c.text;
        // rfind with position 0 matches only at the very start, so a message may go on with more
        // detail after the expected words.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(MaterialTest, RegisteredLoaderReadsFilesAndReportsMissingOnes) {
    registerVisualComponents();
    const auto* loader = registry().mediaLoader("material");
    ASSERT_NE(loader, nullptr);
    auto path = std::filesystem::temp_directory_path() / "iron_material_test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(path) << R"({"color": [0, 1, 0]})";
    std::string error;
    auto res = (*loader)(path.string(), &error);
    ASSERT_TRUE(res) << error;
    EXPECT_EQ(static_cast<const Material*>(res.get())->color, Color::green());
    std::filesystem::remove(path);
    // The same path again, now that the file is gone, gives the missing-file case.
    EXPECT_EQ((*loader)(path.string(), &error), nullptr);
    EXPECT_NE(error.find("cannot open the material file"), std::string::npos);
}

TEST(MaterialTest, RendererCopyIsItsOwn) {
    auto shared = std::make_shared<Material>();
    shared->color = Color::red();
    Media<Material> media("robot.json", shared);
    MeshRenderer a, b;
    EXPECT_EQ(a.surfaceColor(), Color::white());  // no material: the inline colour
    a.setMaterialCopy(media);
    b.setMaterialCopy(media);
    EXPECT_NE(a.material.get(), b.material.get());
    EXPECT_NE(a.material.get(), shared.get());
    EXPECT_EQ(a.surfaceColor(), Color::red());
    EXPECT_EQ(a.material.file(), "robot.json");
}

}  // namespace
}  // namespace iron
