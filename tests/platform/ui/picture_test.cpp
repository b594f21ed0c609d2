// Picture files: a PNG read back pixel for pixel, and a clear message for a bad file.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/registry.h"
#include "platform/ui/ui.h"

namespace iron {
namespace {

TEST(PictureTest, ReadsAPngAsRgba) {
    registerUiComponents();
    auto path = std::filesystem::temp_directory_path() / "iron_picture_test.png";
    // 2 x 1 picture, three channels: red then blue.
    const unsigned char rgb[] = {255, 0, 0, 0, 0, 255};
    ASSERT_NE(stbi_write_png(path.c_str(), 2, 1, 3, rgb, 6), 0);
    const auto* loader = registry().mediaLoader("picture");
    ASSERT_NE(loader, nullptr);
    std::string error;
    auto res = (*loader)(path.string(), &error);
    ASSERT_TRUE(res) << error;
    const auto* p = static_cast<const Picture*>(res.get());
    EXPECT_EQ(p->width, 2);
    EXPECT_EQ(p->height, 1);
    EXPECT_EQ(p->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    std::filesystem::remove(path);
}

TEST(PictureTest, NotAPictureIsNamedInTheError) {
    auto path = std::filesystem::temp_directory_path() / "iron_not_a_picture.png";
    std::ofstream(path) << "plain text";
    std::string error;
    EXPECT_EQ(loadPicture(path.string(), &error), nullptr);
    EXPECT_EQ(error.rfind(path.string() + ": cannot read the picture", 0), 0u) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(loadPicture(path.string(), &error), nullptr);
}

}  // namespace
}  // namespace iron
