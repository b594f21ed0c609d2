// The player vehicle's checks of designer data for `ironshift check`: what each robot and tank
// of the transformer needs, its buttons and its sound.
#include "vehicle/vehicle_checks.h"

#include <string>

#include "platform/data/check_helpers.h"
#include "platform/data/data.h"
#include "vehicle/left_joystick_player_controller.h"
#include "vehicle/transformer.h"

namespace iron {

namespace {

using check_helpers::carries;
using check_helpers::count;
using check_helpers::countOn;
using check_helpers::str;

// Each fault found is reported and the loop goes on, so one run lists several gaps of the same
// transformer. Nothing here changes the scene; the conditions mirror what the transformer, the
// walker and the orbit camera look up at run time.
void checkTransformerParts(GameCheckContext& c) {
    for (Component* comp : c.componentsOf("Transformer")) {
        // The cast rests on the name alone: "Transformer" is the name under which the registration
        // adds this very type.
        auto& t = static_cast<Transformer&>(*comp);
        for (size_t i = 0; i < t.RobotObject.size(); ++i) {
            const SceneObject* robot = t.RobotObject[i].get();
            // An empty entry is passed over but still counted: with entry 0 empty, the next one is
            // reported as robot 1, which is its place in the array.
            if (!robot) continue;
            const std::string which = "robot " + str(i) + " (" + robot->path() + ")";
            // Transformer::forms() asks for child 3, counted from zero. With three children it
            // finds none and throws MissingReference, so the player could not change form.
            if (robot->childCount() < 4)
                c.report(
                    t, "RobotObject",
                    which + " has " + count(robot->childCount(), "child", "children") +
                        "; a robot needs at least four (its fourth is dark while the fade runs)");
            if (!robot->hasTag("Player"))
                c.report(t, "RobotObject",
                         which + " must carry the tag \"Player\": enemy shells hurt it by that");
            // The orbit camera finds this point by name when it is activated and otherwise keeps
            // the target the designer gave it.
            if (!robot->findDescendant("RobotPOV"))
                c.report(
                    t, "RobotObject",
                    which +
                        " has no object named \"RobotPOV\": the robot's camera circles that point");
            auto* walker = robot->get<LeftJoystickPlayerController>();
            if (!walker) {
                c.report(t, "RobotObject",
                         which + " has no LeftJoystickPlayerController: it could not walk or fire");
                // The two checks that follow read through `walker`, so they cannot run without it.
                // The body and audio checks of this robot are skipped as well, and show up once
                // the walker is in place.
                continue;
            }
            // Reported on the walker rather than on the transformer, as the field to fill in
            // belongs to the walker.
            if (!walker->leftJoystick)
                c.report(*walker, "leftJoystick", "must be set: the robot walks by it");
            if (walker->rotationTarget.isUnset())
                c.report(*walker, "rotationTarget",
                         "must be set: the robot says so on its first frame otherwise");
            if (!carries(*robot, "Body"))
                c.report(t, "RobotObject",
                         which + " has no Body: the robot walks by moving its physics body");
            // Counted instead of asked for with carries(), since a single source would satisfy
            // that.
            if (const size_t sources = countOn(*robot, "AudioSource"); sources < 2)
                c.report(t, "RobotObject",
                         which + " has " + count(sources, "audio source", "audio sources") +
                             "; it needs two: shots and voice, then the walking loop");
        }
        for (size_t i = 0; i < t.TankObject.size(); ++i) {
            const SceneObject* tank = t.TankObject[i].get();
            if (!tank) continue;
            const std::string which = "tank " + str(i) + " (" + tank->path() + ")";
            if (!tank->hasTag("Player"))
                c.report(
                    t, "TankObject",
                    which + " must carry the tag \"Player\": coins and shells know it by that");
            // One message serves for both parts, so it also appears when only one of them is
            // absent.
            if (!carries(*tank, "TrackDrive") || !carries(*tank, "TankGun"))
                c.report(t, "TankObject",
                         which +
                             " needs a TrackDrive and a TankGun on its object: the tank form "
                             "drives and fires through them");
        }

        // forms() looks up both entries whichever way the change goes, so a list of one stops both
        // directions. A third entry would never be read by the transformer, and is reported too.
        if (t.TransformBtns.size() != 2)
            c.report(
                t, "TransformBtns",
                "has " + count(t.TransformBtns.size(), "entry", "entries") +
                    "; it needs exactly two: the button that turns the tank into the robot, then "
                    "the one back");
        // The swap picks entry size() - 1, which does not exist in an empty list; forms() throws
        // in that case.
        if (t.RobotComponents.empty())
            c.report(t, "RobotComponents",
                     "is empty; it needs at least one object (the last takes the tank's heading at "
                     "the swap)");
        // The transformer looks for its source on its own object each time it is activated, so one
        // elsewhere in the scene does not count.
        if (!carries(t.object(), "AudioSource"))
            c.report(t.object(),
                     "Transformer needs an audio source on its object: its transformation sounds "
                     "play there");
    }
}

}  // namespace

// Only adds the check under its title; the scan itself happens when the checks are run.
void registerVehicleChecks() {
    registerGameCheck("Transformer parts", checkTransformerParts);
}

}  // namespace iron
