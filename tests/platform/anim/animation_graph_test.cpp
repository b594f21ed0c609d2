// Animation graph files: a good one read in full, and each mistake named where it is.
#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "robot_graph.h"

namespace iron {
namespace {

// Parses graph text held in memory and checks both outcomes, a complete graph or null with an
// error text. The shared robot graph is read first, including the values used for keys it leaves
// out. A table of texts with one mistake each then checks that the error gives the file name, a
// JSON pointer to the spot and the reason.
TEST(AnimationGraphTest, ReadsStatesParametersAndRules) {
    std::string error;
    auto g = parseAnimationGraph(kRobotGraph, "robot.json", &error);
    ASSERT_TRUE(g) << error;
    // The robot graph names no entry, so its first state becomes the entry. Idle has no clip key
    // either and falls back to its own name as the clip.
    EXPECT_EQ(g->entry, "Idle");
    ASSERT_EQ(g->states.size(), 4u);
    EXPECT_EQ(g->state("Idle")->clip, "Idle");
    EXPECT_FALSE(g->state("Fire")->loop);
    EXPECT_EQ(g->parameter("SpeedMultiplier")->defaultValue, 1);
    ASSERT_EQ(g->transitions.size(), 5u);
    // Transitions keep the order of the file: index 3 is Fire to Idle with its exit time, index 4
    // is Idle to Stagger with the greater condition.
    EXPECT_EQ(g->transitions[3].exitTime, 1);
    EXPECT_EQ(g->transitions[4].conditions[0].test, AnimationGraph::Test::Greater);
}

TEST(AnimationGraphTest, MistakesAreNamedByPointer) {
    const struct {
        const char* text;
        // The pointer is empty when the whole document is at fault, hence the two colons in a row.
        // Places count from 0, so /states/1/name is the second state's name.
        const char* message;
    } cases[] = {
        {"nope", "g.json: : not valid JSON"},
        {R"({"states": []})", "g.json: /states: a graph needs at least one state"},
        {R"({"parameters": []})", "g.json: : a graph needs \"states\""},
        {R"({"states": [{"name": "A"}], "extra": 1})", "g.json: /extra: unknown key"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "g.json: /states/1/name: a second state called \"A\""},
        {R"({"states": [{"name": "A", "length": 0}]})",
         "g.json: /states/0/length: must be more than 0"},
        {R"({"states": [{"name": "A"}], "entry": "B"})", "g.json: /entry: no state called \"B\""},
        {R"({"parameters": [{"name": "X", "type": "text"}], "states": [{"name": "A"}]})",
         "g.json: /parameters/0/type: expected \"bool\", \"float\" or \"int\""},
        {R"({"states": [{"name": "A", "speedParameter": "S"}]})",
         "g.json: /states/0/speedParameter: no float parameter"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})",
         "g.json: /transitions/0/to: no state called \"Z\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})",
         "g.json: /transitions/0: a transition needs a \"when\" condition or an \"exitTime\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": [{"parameter": "Q", "is": true}]}]})",
         "g.json: /transitions/0/when/0/parameter: no parameter called \"Q\""},
        {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": [{"parameter": "F", "is": true}]}]})",
         "g.json: /transitions/0/when/0/is: \"is\" is for bools"},
        {R"({"parameters": [{"name": "B"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": [{"parameter": "B", "greater": 1}]}]})",
         "g.json: /transitions/0/when/0: a condition on a bool says \"is\""},
        {R"({"parameters": [{"name": "N", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "g.json: /parameters/0/default: expected a whole number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parseAnimationGraph(c.text, "g.json", &error), nullptr) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the parser may add detail after the expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << "\n gave: " << error;
    }
}

}  // namespace
}  // namespace iron
