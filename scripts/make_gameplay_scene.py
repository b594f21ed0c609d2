#!/usr/bin/env python3
"""Writes the battle scene assets/scenes/GamePlay.json and everything it uses that we make from
primitives: the templates under assets/templates/ (all but Marker.json), the sky and surface
materials under assets/materials/ and the animation graphs under assets/animations/.

Run it from anywhere after changing the designer data in scripts/gameplay/; commit what it
writes. `build/bin/ironshift check` then checks the result.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "gameplay"))

import common  # noqa: E402
import scene  # noqa: E402
import templates  # noqa: E402
import vehicles  # noqa: E402


def materials():
    common.write_plain("materials/desert_sky.material", {"skyTop": [0.27, 0.5, 0.84], "skyBottom": [0.93, 0.83, 0.66]})
    common.write_plain("materials/overcast_sky.material", {"skyTop": [0.46, 0.55, 0.66], "skyBottom": [0.84, 0.87, 0.9]})
    # The save zone's robot takes the equipped vehicle's colour (CutSceneRobomaterialSet).
    for veh in vehicles.VEHICLES:
        common.write_plain("materials/robot_%s.material" % veh.key, {"color": veh.body})


def animations():
    common.write_plain("animations/robot.animgraph", {
        "parameters": [{"name": "IsIdle", "type": "bool", "default": True},
                       {"name": "SpeedMultiplier", "type": "float"},
                       {"name": "IsFire", "type": "bool"}],
        "states": [{"name": "Idle", "clip": "Idle", "length": 2},
                   {"name": "Walk", "clip": "Walk", "length": 0.9, "speedParameter": "SpeedMultiplier"},
                   {"name": "Fire", "clip": "Fire", "length": 0.4, "loop": False}],
        "entry": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Fire", "when": [{"parameter": "IsFire", "is": True}]},
            {"from": "Walk", "to": "Fire", "when": [{"parameter": "IsFire", "is": True}]},
            {"from": "Fire", "to": "Idle", "when": [{"parameter": "IsFire", "is": False}]},
            {"from": "Idle", "to": "Walk", "when": [{"parameter": "IsIdle", "is": False}]},
            {"from": "Walk", "to": "Idle", "when": [{"parameter": "IsIdle", "is": True}]},
        ],
    })
    common.write_plain("animations/timer_warning.animgraph", {
        "states": [{"name": "Blink", "clip": "Blink", "length": 0.5}],
    })


def main():
    templates.write_all()
    materials()
    animations()
    tree, problems = scene.gameplay()
    path = common.write("scenes/GamePlay.json", tree)
    for p in problems:
        print("clearance: " + p, file=sys.stderr)
    print("wrote " + os.path.relpath(path, common.ROOT))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
