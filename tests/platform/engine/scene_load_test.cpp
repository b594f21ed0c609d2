// Loading scenes by name, and in the background with held-back activation.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "testkit/harness.h"
#include "testkit/without_threads.h"

namespace iron {
namespace {

using test::Harness;

struct Survivor {
    static inline int value = 0;
};

TEST(SceneLoad, ByNameTakesEffectNextFrameAndStaticValuesSurvive) {
    Harness h;
    h.engine().scenes().registerBuilder("Menu", [](Scene& s) { s.createObject("MenuRoot"); });
    h.make("Old");
    Survivor::value = 5;
    h.engine().scenes().load("Menu");
    EXPECT_NE(h.scene().find("Old"), nullptr);
    h.step();
    EXPECT_EQ(h.scene().name(), "Menu");
    EXPECT_EQ(h.scene().find("Old"), nullptr);
    EXPECT_NE(h.scene().find("MenuRoot"), nullptr);
    EXPECT_EQ(Survivor::value, 5);
}

TEST(SceneLoad, UnknownSceneIsAnErrorAndTheOldSceneStays) {
    Harness h;
    h.make("Old");
    h.engine().scenes().load("Nowhere");
    h.step();
    EXPECT_NE(h.scene().find("Old"), nullptr);
    EXPECT_TRUE(h.log().contains("there is no scene called \"Nowhere\""));
}

TEST(SceneLoad, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    Harness h;
    std::atomic<bool> release{false};
    std::thread::id builderThread;
    h.engine().scenes().registerBuilder("GamePlay", [&](Scene& s) {
        builderThread = std::this_thread::get_id();
        reportLoadProgress(0.5f);
        while (!release.load()) std::this_thread::yield();
        s.createObject("Battle");
    });
    h.make("Menu");
    auto load = h.engine().scenes().loadInBackground("GamePlay");
    load->setAllowActivation(false);
    h.step();
    EXPECT_LE(load->progress(), 0.9f);
    EXPECT_NE(h.scene().find("Menu"), nullptr) << "the old scene stays live while loading";
    release = true;
    while (load->progress() < 0.9f) std::this_thread::yield();
    h.step(10);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(h.scene().find("Menu"), nullptr);
    EXPECT_NE(builderThread, std::this_thread::get_id()) << "built on a worker thread";

    load->setAllowActivation(true);
    h.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(h.scene().name(), "GamePlay");
    EXPECT_NE(h.scene().find("Battle"), nullptr);
}

TEST(SceneLoad, WithoutThreadsTheLoadIsBuiltInTheNextFrameAndKeepsItsProgress) {
    test::WithoutThreads browser;
    Harness h;
    std::thread::id builderThread;
    float progressWhileBuilding = -1;
    std::shared_ptr<SceneLoad> load;
    h.engine().scenes().registerBuilder("GamePlay", [&](Scene& s) {
        builderThread = std::this_thread::get_id();
        reportLoadProgress(0.5f);
        progressWhileBuilding = load->progress();
        s.createObject("Battle");
    });
    h.make("Menu");
    load = h.engine().scenes().loadInBackground("GamePlay");
    load->setAllowActivation(false);
    EXPECT_FLOAT_EQ(load->progress(), 0.0f) << "nothing is built inside the call";
    h.step();
    EXPECT_EQ(builderThread, std::this_thread::get_id()) << "built on the main thread";
    EXPECT_FLOAT_EQ(progressWhileBuilding, 0.45f);
    h.step(10);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(h.scene().find("Menu"), nullptr) << "held back, the old scene stays live";

    load->setAllowActivation(true);
    h.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(h.scene().find("Battle"), nullptr);
}

TEST(SceneLoad, WithoutThreadsAnAllowedLoadTakesOverOneFrameAfterItIsBuilt) {
    test::WithoutThreads browser;
    Harness h;
    h.engine().scenes().registerBuilder("GamePlay", [](Scene& s) { s.createObject("Battle"); });
    h.make("Menu");
    auto load = h.engine().scenes().loadInBackground("GamePlay");
    h.step();
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_NE(h.scene().find("Menu"), nullptr)
        << "the loading screen draws the built scene's 0.9 once";
    h.step();
    EXPECT_EQ(h.scene().name(), "GamePlay");
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
}

TEST(SceneLoad, MainThreadQueueRunsPostedWorkOnTheNextFrame) {
    Harness h;
    std::atomic<int> ran{0};
    std::thread t([&] { h.engine().post([&] { ran = ran + 1; }); });
    t.join();
    EXPECT_EQ(ran.load(), 0);
    h.step();
    EXPECT_EQ(ran.load(), 1);
}

}  // namespace
}  // namespace iron
