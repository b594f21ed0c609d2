// AnimationGraph: a model's animation states, its named parameters and the rules between them.
//
// Kept as a JSON file under assets/ and shared by every controller that uses it:
//   { "parameters": [ {"name": "IsIdle", "type": "bool", "default": true},
//                     {"name": "SpeedMultiplier", "type": "float"} ],
//     "states": [ {"name": "Idle", "clip": "Idle", "length": 1.5},
//                 {"name": "Walk", "clip": "Walk", "length": 1.0, "speedParameter":
//                 "SpeedMultiplier"},
//                 {"name": "Fire", "clip": "Shoot", "length": 0.5, "loop": false} ],
//     "entry": "Idle",
//     "transitions": [ {"from": "Idle", "to": "Walk", "when": [{"parameter": "IsIdle", "is":
//     false}]},
//                      {"from": "*", "to": "Fire", "when": [{"parameter": "IsFire", "is": true}]},
//                      {"from": "Fire", "to": "Idle", "exitTime": 1} ] }
// A condition on a bool says "is": true or false; on a float or int one of "greater", "less",
// "equals", "notEquals" with a number. "from": "*" is any state. A transition with an
// "exitTime" waits until the state has played that fraction of its length. "entry" defaults
// to the first state; "clip" to the state's name; "length" to 1 s; "loop" to true; "speed" to 1.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

struct AnimationGraph {
    static constexpr const char* kMediaKind = "animgraph";

    enum class ParamType { Bool, Float, Int };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float defaultValue = 0;  // bools: 0 or 1
    };
    struct State {
        std::string name;
        std::string clip;
        float length = 1;
        bool loop = true;
        float speed = 1;
        std::string speedParameter;  // a float parameter that multiplies the speed, or empty
    };
    enum class Test { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };
    struct Condition {
        std::string parameter;
        Test test = Test::IsTrue;
        float value = 0;
    };
    struct Transition {
        std::string from;  // "*" for any state
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1;  // below 0: none
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string entry;

    const State* state(std::string_view name) const;
    const Parameter* parameter(std::string_view name) const;
};

/// Parses and checks a graph file's text (every state and parameter a rule names must
/// exist, with the right type). On a problem returns null and sets `error` to
/// "file: /json/pointer: message".
std::shared_ptr<const AnimationGraph> parseAnimationGraph(std::string_view text,
                                                          const std::string& file,
                                                          std::string* error);
/// Reads and parses the file at `path`; the media loader of kind "animgraph".
std::shared_ptr<const AnimationGraph> loadAnimationGraph(const std::string& path,
                                                         std::string* error);

}  // namespace iron
