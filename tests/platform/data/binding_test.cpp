// Bindings loaded from files call the named method of the target's component with their argument.
#include <gtest/gtest.h>

#include "platform/data/data_test_support.h"
#include "testkit/harness.h"

namespace iron {
namespace {

using sample::Counter;
using sample::Probe;

// Loads scenes whose bindings name a component method, invokes them, and reads the target
// Counter's log to see which methods ran with which arguments. The first test goes through the
// engine and the Kinds fixture, the second through the shared loader and inline text.
TEST(Bindings, CallTheRightMethodWithTheArgument) {
    test::registerSamples();
    test::Harness h;
    installSceneFiles(test::fixtureAssets(), h.engine());
    ASSERT_TRUE(h.engine().loadNow("Kinds"));
    auto* probe = h.scene().findPath("/Probe")->get<Probe>();
    auto* counter = h.scene().findPath("/Panel")->get<Counter>();
    ASSERT_TRUE(probe && counter);
    for (const Binding& b : probe->calls) EXPECT_TRUE(b.invoke());
    EXPECT_TRUE(probe->onDone.invoke());
    // Invoking the binding directly runs it even though the fixture's Button is disabled.
    EXPECT_TRUE(h.scene().findPath("/Panel")->get<sample::Button>()->onPress.invoke());
    EXPECT_EQ(counter->calls,
              (std::vector<std::string>{"Say(pause)", "Scale(2.000000)", "Reset()", "Add(3)", "Toggle(on)"}));
}

TEST(Bindings, WithoutAnArgumentTheEventPassesItsOwn) {
    test::registerSamples();
    auto r = test::fixtureFiles().loadSceneText(R"({"objects": [{"name": "T", "components": [
        {"type": "Counter"},
        {"type": "Button", "onPress": {"target": "/T", "call": "Counter.Toggle"}}]}]})",
                                                "toggle.json");
    ASSERT_TRUE(r.ok());
    SceneObject* t = r.scene->findPath("/T");
    // The file gives no argument, so the int passed here reaches Toggle as a bool: 0 is logged as
    // off, 1 as on.
    t->get<sample::Button>()->onPress.invoke(MethodArg(int32_t(0)));
    t->get<sample::Button>()->onPress.invoke(MethodArg(int32_t(1)));
    EXPECT_EQ(t->get<Counter>()->calls, (std::vector<std::string>{"Toggle(off)", "Toggle(on)"}));
}

}  // namespace
}  // namespace iron
