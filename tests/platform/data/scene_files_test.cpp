// The engine loads scenes from files by name, now and in the background; the program finds assets/.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/data/data_test_support.h"
#include "testkit/harness.h"

namespace iron {
namespace {

namespace fs = std::filesystem;

/// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        // The test's name keeps the folders of two tests in one run apart. current_test_info() is
        // null outside a test, so a TempDir can only be made while one is running.
        path_ = fs::temp_directory_path() /
                ("iron_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was cut short may have left under the same name; a folder that
        // does not exist is no error here.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void write(const std::string& rel, const std::string& text) const {
        // An ofstream does not create folders, so those named in rel have to exist first.
        fs::create_directories((path_ / rel).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is in the
        // file before a loader opens it.
        std::ofstream(path_ / rel) << text;
    }

private:
    fs::path path_;
};

TEST(SceneFilesInEngine, LoadByNameNowAndByTheFrameLoop) {
    test::registerSamples();
    test::Harness h;
    installSceneFiles(test::fixtureAssets(), h.engine());
    ASSERT_TRUE(h.engine().loadNow("Kinds"));
    EXPECT_EQ(h.scene().name(), "Kinds");
    EXPECT_TRUE(h.scene().isLive());
    EXPECT_TRUE(h.scene().findPath("/Box/Lid")->isActive());
    EXPECT_FALSE(h.scene().findPath("/Templates/Coin")->isActive());

    // Only asks for the load. Unlike loadNow, it takes effect in the next frame, hence the step
    // before the name is checked.
    h.engine().scenes().load("Nested");
    h.step();
    EXPECT_EQ(h.scene().name(), "Nested");
}

TEST(SceneFilesInEngine, LoadInTheBackground) {
    test::registerSamples();
    test::Harness h;
    installSceneFiles(test::fixtureAssets(), h.engine());
    auto load = h.engine().scenes().loadInBackground("Kinds");
    // The worker holds the build at 0.9 until a frame takes it over; no clock is involved.
    while (load->progress() < 0.9f) std::this_thread::yield();
    h.step();
    EXPECT_FALSE(load->failed());
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(h.scene().name(), "Kinds");
    EXPECT_NE(h.scene().findPath("/Probe"), nullptr);
}

TEST(SceneFilesInEngine, ABadOrMissingSceneFailsTheLoadAndSaysWhy) {
    test::registerSamples();
    TempDir dir;
    dir.write("scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    test::Harness h;
    installSceneFiles(dir.path(), h.engine());
    EXPECT_FALSE(h.engine().loadNow("Bad"));
    // The message gives the file, then the place inside it with array positions counted from 0,
    // then the reason.
    EXPECT_TRUE(h.log().contains((dir.path() / "scenes/Bad.json").string() +
                                 ": /objects/0/components/0/type: unknown component type \"Nope\""));
    EXPECT_FALSE(h.engine().loadNow("Missing"));
    EXPECT_TRUE(h.log().contains("there is no scene \"Missing\""));
    // Two loads have failed by now, one on bad content and one on a missing file, and neither
    // replaced the scene the harness started with.
    EXPECT_EQ(h.scene().name(), "Test") << "the running scene stays";
    // Joined to the scenes folder, this name would lead back to the Bad.json written above, so the
    // refusal comes from the form of the name and not from a missing file.
    EXPECT_FALSE(h.engine().loadNow("../scenes/Bad"));
    EXPECT_TRUE(h.log().contains("a scene is named plainly"));
}

TEST(FindAssets, OverrideThenNextToTheProgramThenUpFromIt) {
    TempDir dir;
    // The second argument wins unchecked: neither path exists.
    EXPECT_EQ(findAssetsDir("/nowhere/prog", "my/assets"), "my/assets");
    dir.write("assets/scenes/S.json", "{}");
    dir.write("bin/ironshift", "");
    dir.write("build/bin/ironshift", "");
    // There is no bin/assets yet, so the search goes one folder up; from build/bin it has to go up
    // two.
    EXPECT_EQ(findAssetsDir((dir.path() / "bin/ironshift").string()), (dir.path() / "assets").string());
    EXPECT_EQ(findAssetsDir((dir.path() / "build/bin/ironshift").string()), (dir.path() / "assets").string());
    // Now both bin/assets and the assets folder above it exist, and the nearer one must win. It
    // holds only templates, so a scenes folder is not needed for a match.
    dir.write("bin/assets/templates/T.json", "{}");
    EXPECT_EQ(findAssetsDir((dir.path() / "bin/ironshift").string()), (dir.path() / "bin/assets").string());
}

}  // namespace
}  // namespace iron
