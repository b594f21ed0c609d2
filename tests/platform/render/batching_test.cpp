// Batched meshes draw the same picture as every mesh drawn alone, with far fewer draw calls,
// while scenery changes under them: things start moving, switch off, change colour, come and go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "drawing.h"
#include "image_compare.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "platform/window/window.h"
#include "testkit/harness.h"

namespace iron {
namespace {

constexpr int kWidth = 480, kHeight = 270;

using test::addMesh;

class MeshBatchesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerVisualComponents();
        registerUiComponents();
        ASSERT_TRUE(drawing_) << drawing_.error;
        renderer_ = drawing_.renderer.get();
        size_ = drawing_.size;
        setUiScreenSize(size_);
        build(h_.scene());
        h_.step(1);
    }

    // A yard of crates in four colours, shapes of every kind scaled and mirrored, and a
    // spinning sign whose panels ride on it.
    void build(Scene& s) {
        auto& cam = s.createObject("Camera");
        cam.setPosition({0, 9, -22});
        cam.setRotation(Quat::euler(20, 0, 0));
        cam.add<Camera>().isMain = true;
        s.createObject("Sun").add<Light>();
        addMesh(s, "Ground", MeshShape::Plane, {0, 0, 0}, {60, 1, 60}, Color(0.5f, 0.45f, 0.3f, 1));
        auto& yard = s.createObject("Yard");
        const Color colours[] = {{0.7f, 0.3f, 0.2f, 1},
                                 {0.2f, 0.5f, 0.3f, 1},
                                 {0.3f, 0.3f, 0.6f, 1},
                                 {0.8f, 0.8f, 0.7f, 1}};
        for (int i = 0; i < 60; ++i) {
            auto& m = addMesh(s, "Crate" + std::to_string(i), MeshShape::Box,
                              {float(i % 10) * 3 - 14, 0.6f, float(i / 10) * 3 - 2},
                              {1.2f, 1.2f, 1.2f}, colours[i % 4], &yard);
            m.object().setLocalRotation(Quat::euler(0, float(i) * 17, 0));
        }
        addMesh(s, "Tower", MeshShape::Cylinder, {-8, 2, 14}, {2, 4, 2}, colours[3]);
        addMesh(s, "Dome", MeshShape::Sphere, {8, 1, 14}, {3, 3, 3}, colours[2]);
        addMesh(s, "Post", MeshShape::Capsule, {0, 2, 14}, {1, 4, 1}, colours[1]);
        auto& cone =
            addMesh(s, "Spike", MeshShape::Cone, {4, 1.5f, 8}, {1.5f, 3, 1.5f}, colours[0]);
        cone.object().setLocalScale({-1, 1.5f, 0.7f});  // mirrored and squashed
        auto& sign = s.createObject("Sign");
        sign.setLocalPosition({-4, 3, 6});
        addMesh(s, "Panel", MeshShape::Box, {0, 0, 0}, {4, 2, 0.2f}, colours[0], &sign);
        addMesh(s, "Pole", MeshShape::Cylinder, {0, -1.5f, 0}, {0.3f, 3, 0.3f}, colours[3], &sign);
    }

    struct Frame {
        test::RgbaImage image;
        render::DrawStats stats;
    };
    Frame draw(bool batched) {
        renderer_->scenePass().batchMeshes = batched;
        renderer_->draw(&h_.scene(), size_);
        Frame f{{kWidth, kHeight, readPixels(kWidth, kHeight)}, renderer_->lastFrameStats()};
        for (size_t i = 3; i < f.image.pixels.size(); i += 4) f.image.pixels[i] = 255;
        return f;
    }
    /// Draws the scene as it is now both ways and expects the same picture.
    render::DrawStats expectSamePicture(const std::string& when) {
        Frame alone = draw(false);
        Frame batched = draw(true);
        auto cmp = test::compareImages(batched.image, alone.image);
        EXPECT_TRUE(cmp.sameSize);
        EXPECT_LT(cmp.failingShare, 0.001) << when << ": " << cmp.failing << " pixels differ";
        if (cmp.failingShare >= 0.001) {
            const char* dir = std::getenv("IRON_TEST_OUTPUT_DIR");
            std::string out = std::string(dir ? dir : ".") + "/batching_";
            writePng(out + "batched.png", kWidth, kHeight, batched.image.pixels);
            writePng(out + "alone.png", kWidth, kHeight, alone.image.pixels);
        }
        return batched.stats;
    }

    SceneObject& find(const char* name) { return *h_.scene().find(name); }

    test::Harness h_;
    test::HiddenWindow drawing_{kWidth, kHeight};
    Renderer* renderer_ = nullptr;
    Vec2 size_;
};

TEST_F(MeshBatchesTest, StillSceneryIsAFewDrawsAndLooksTheSame) {
    render::DrawStats alone = draw(false).stats;
    render::DrawStats batched = expectSamePicture("first frame");
    // The sky, then all 67 meshes in the one cell of still scenery they stand in.
    EXPECT_EQ(alone.scene, 1 + 67);
    EXPECT_EQ(batched.scene, 2);
    EXPECT_EQ(batched.batches, 1);
    EXPECT_EQ(batched.batchedMeshes, 67);
    // Drawing the unchanged scene again rebuilds nothing and draws the same.
    EXPECT_EQ(expectSamePicture("second frame").scene, 2);
}

TEST_F(MeshBatchesTest, ChangesShowInTheFrameTheyHappen) {
    expectSamePicture("before the changes");
    // The sign turns: its two meshes ride on it as one batch of their own.
    find("Sign").setLocalRotation(Quat::euler(0, 40, 0));
    render::DrawStats s = expectSamePicture("the sign turned");
    EXPECT_EQ(s.batches, 2);
    find("Sign").setLocalRotation(Quat::euler(0, 80, 0));
    expectSamePicture("the sign turned on");
    EXPECT_EQ(draw(true).stats.batches, 2) << "the sign is its own batch from now on";

    // A crate is switched off, one is removed, one is nudged, one changes colour, one comes.
    SceneObject& crate3 = find("Crate3");
    crate3.setActive(false);
    h_.scene().remove(find("Crate4"));
    find("Crate5").setLocalPosition(find("Crate5").localPosition() + Vec3(0, 0.5f, 0));
    find("Crate6").get<MeshRenderer>()->color = Color(1, 0.9f, 0.1f, 1);
    addMesh(h_.scene(), "NewCrate", MeshShape::Box, {6, 0.6f, -6}, {1.2f, 1.2f, 1.2f},
            Color(0.1f, 0.1f, 0.1f, 1), &find("Yard"));
    expectSamePicture("crates changed");
    h_.step(1);  // the removed crate's memory goes
    expectSamePicture("a frame later");
    crate3.setActive(true);
    expectSamePicture("a crate back on");
}

}  // namespace
}  // namespace iron
