// The robot walker's graph, as a designer would write it, for the animation tests.
#pragma once

// Holds the robot's animation graph as one JSON string for tests to parse, with its parameters,
// states and the transitions between them. Order carries meaning: the first state serves as the
// entry, and tests read transitions by index, so inserting or moving one changes what they check.
inline constexpr const char* kRobotGraph = R"({
  "parameters": [
    {"name": "IsIdle", "type": "bool", "default": true},
    {"name": "IsFire", "type": "bool"},
    {"name": "SpeedMultiplier", "type": "float", "default": 1},
    {"name": "Hits", "type": "int"}
  ],
  "states": [
    {"name": "Idle", "length": 2},
    {"name": "Walk", "clip": "Walk_Forward", "length": 1, "speedParameter": "SpeedMultiplier"},
    {"name": "Fire", "length": 0.5, "loop": false},
    {"name": "Stagger", "length": 1}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "when": [{"parameter": "IsIdle", "is": false}]},
    {"from": "Walk", "to": "Idle", "when": [{"parameter": "IsIdle", "is": true}]},
    {"from": "*", "to": "Fire", "when": [{"parameter": "IsFire", "is": true}]},
    {"from": "Fire", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Stagger", "when": [{"parameter": "Hits", "greater": 2}]}
  ]
})";
