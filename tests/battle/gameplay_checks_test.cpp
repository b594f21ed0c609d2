// `ironshift check` holds a battle scene to what a playable battle needs: a complete small battle
// checks as valid, and each fault of its broken copy is reported where the designer fixes it.
#include "battle/gameplay_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "combat/combat.h"
#include "platform/data/data.h"
#include "vehicle/vehicle.h"

namespace iron {
namespace {

// Runs the scene checker over two scene files in the fixtures and compares its problems with fixed
// texts. check prepares the component types and returns the report, and lines reduces it to plain
// strings. The good scene must give no problem. For the broken one, a test for each listed fault
// looks for its line, and a final test removes all listed lines and looks at what is left. The two
// halves depend on the same table, so a fault added to the broken scene needs its entry there.
std::string assetsDir() {
    return std::string(IRON_FIXTURES_DIR) + "/battle/assets";
}

// Takes a file name below the scenes folder. The reset comes first, and the vehicle and combat
// components are registered before the file is read, because the checks deal with types such as
// TrackDrive, TankGun and EnemyTankAI. Each call starts over in this way, so tests can run alone
// or in any order.
CheckReport check(const std::string& scene) {
    test::resetForBattleTest();
    registerVehicleComponents();
    registerCombatComponents();
    return checkFiles({assetsDir() + "/scenes/" + scene}, assetsDir());
}

/// "pointer: message" of every problem, without the file.
std::vector<std::string> lines(const CheckReport& report) {
    // Keeps the order of the report and leaves out the file, so the expected texts don't depend on
    // where the fixtures lie.
    std::vector<std::string> out;
    for (const auto& p : report.problems) out.push_back(p.pointer + ": " + p.message);
    return out;
}

// Guards against checks that are too strict: any rule the complete scene does not meet fails here,
// and the collected lines are printed to show which one.
TEST(GameplayChecks, ACompleteBattleChecksAsValid) {
    const CheckReport report = check("GoodBattle.json");
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(lines(report));
}

// what only describes the case in test output; line alone decides whether it passes.
struct Fault {
    const char* what;
    // Compared as a whole, so a changed word in a message fails the test. Positions in the pointer
    // count from zero, as do vehicles and robots in the messages, while levels and environments
    // count from 1: "/objects/0" is the first object, but "level 1" is the first level.
    const char* line;  // pointer and message
};

// googletest finds this by the type's namespace and then prints a fault by its description instead
// of as raw bytes. It has to stay in the same namespace as Fault.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.what;
}

// BrokenBattle.json is GoodBattle.json with these faults.
const Fault kFaults[] = {
    {"a per-level array short of a level",
     "/objects/0/children/0/components/0/GameTime: has 1 entry for 2 levels; every per-level array "
     "needs one a "
     "level, in level order"},
    {"a level that needs no kill",
     "/objects/0/children/0/components/0/TotalKillrsArray: level 2 needs 0 kills: a level needs at "
     "least one, or "
     "its save zone never opens"},
    {"a kill target above the enemies placed and spawned",
     "/objects/0/children/0/components/0/TotalKillrsArray: level 1 needs 3 kills, but the desert "
     "level 1 "
     "(/Levels/Desert1) puts only 2 enemies on the field: it cannot be won"},
    {"the same target checked against the other list",
     "/objects/0/children/0/components/0/TotalKillrsArray: level 1 needs 3 kills, but the "
     "industrial level 1 "
     "(/Levels/Industrial1) puts only 2 enemies on the field: it cannot be won"},
    {"two environments for three",
     "/objects/0/children/0/components/0/Environments: has 2 entries; environments 1, 2 and 3 "
     "(desert, industrial, "
     "snow) need one each"},
    {"one sky for two",
     "/objects/0/children/0/components/0/Skyboxes: has 1 sky; it needs two: the desert's, then the "
     "one of the "
     "industrial zone and the snow"},
    {"an environment whose ground is not called Terrain",
     "/objects/0/children/0/components/0/Environments: environment 2 (/Environments/Industrial) "
     "has no ground named "
     "\"Terrain\" with a collider; shells test that name"},
    {"a per-vehicle array longer than the vehicles",
     "/objects/0/children/4/components/0/AnimatedTank: has 2 entries for 1 vehicle (the vehicles "
     "of "
     "GameManager.Trucks); every per-vehicle array needs one a vehicle, in the garage's order"},
    {"the transformer's tank is not the battle's",
     "/objects/0/children/4/components/0/TankObject: vehicle 0 is /Player/Robot here but "
     "/Player/Tank in "
     "GameManager.Trucks: the tank the battle places must be the one that transforms"},
    {"a robot with three children",
     "/objects/0/children/4/components/0/RobotObject: robot 0 (/Player/Robot) has 3 children; a "
     "robot needs at "
     "least four (its fourth is dark while the fade runs)"},
    {"a robot without its orbit point",
     "/objects/0/children/4/components/0/RobotObject: robot 0 (/Player/Robot) has no object named "
     "\"RobotPOV\": "
     "the robot's camera circles that point"},
    {"a robot without its joystick",
     "/objects/4/children/1/components/2/leftJoystick: must be set: the robot walks by it"},
    {"a robot without its rotation target",
     "/objects/4/children/1/components/2/rotationTarget: must be set: the robot says so on its "
     "first frame "
     "otherwise"},
    {"a robot with one audio source",
     "/objects/0/children/4/components/0/RobotObject: robot 0 (/Player/Robot) has 1 audio source; "
     "it needs two: "
     "shots and voice, then the walking loop"},
    {"a tank form without drive and gun",
     "/objects/0/children/4/components/0/TankObject: tank 0 (/Player/Robot) needs a TrackDrive and "
     "a TankGun on "
     "its object: the tank form drives and fires through them"},
    {"one transformation button",
     "/objects/0/children/4/components/0/TransformBtns: has 1 entry; it needs exactly two: the "
     "button that turns "
     "the tank into the robot, then the one back"},
    {"no robot-form object",
     "/objects/0/children/4/components/0/RobotComponents: is empty; it needs at least one object "
     "(the last takes "
     "the tank's heading at the swap)"},
    {"a transformer without its audio source",
     "/objects/0/children/4: Transformer needs an audio source on its object: its transformation "
     "sounds play "
     "there"},
    {"more robot materials than vehicles",
     "/objects/5/components/0/RoboMaterial: has 2 materials for 1 vehicle (GameManager.Trucks); "
     "every vehicle "
     "needs its own"},
    {"a vehicle without the Player tag",
     "/objects/0/children/0/components/0/Trucks: vehicle 0 (/Player/Tank) must carry the tag "
     "\"Player\": coins, "
     "shells and the save zone know it by that"},
    {"a manager with one audio source",
     "/objects/0/children/0: GameManager needs two audio sources on its object (the music, then "
     "the effects); it "
     "has 1"},
    {"a coin that is not tagged",
     "/objects/0/children/0/components/0/Coin: must carry the tag \"Coin\" and a trigger volume: "
     "that is how a coin "
     "is taken"},
    {"a second countdown",
     "/objects/0/children/5/components/0: a battle scene holds exactly one TimerController; this "
     "one has 2"},
    {"an enemy tank without its gun",
     "/objects/8/children/4: EnemyTankAI needs a TrackDrive and a TankGun on its own object: it "
     "drives and fires "
     "through them"},
    {"an enemy tank that cannot track both forms",
     "/objects/8/children/4/components/5/PlayerTransform: needs two entries (they may be null): "
     "the tank and the "
     "robot form"},
    {"a mech whose torso is elsewhere",
     "/objects/8/children/5: a mech needs its torso at \"Mech/Root/Pelvis/Body\" below it"},
    {"a mech without its shooting clip",
     "/objects/8/children/5: a mech needs an AnimationPlayer on its object with the clip "
     "\"ShootBigCanon_A\""},
};

// Each fault is a test of its own, so one changed message fails one case and leaves the others
// readable.
class BrokenBattle : public ::testing::TestWithParam<Fault> {};

TEST_P(BrokenBattle, TheFaultIsReportedWhereItIs) {
    const std::vector<std::string> found = lines(check("BrokenBattle.json"));
    // Exactly one match is wanted. A count of 0 means the fault went unnoticed or is worded
    // differently, and 2 means it was reported twice. The whole list is printed on failure, so the
    // actual wording can be compared.
    EXPECT_EQ(std::count(found.begin(), found.end(), GetParam().line), 1)
        << ::testing::PrintToString(found);
}

// ValuesIn takes its cases straight from the table, so a new entry becomes a test without further
// changes here.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenBattle, ::testing::ValuesIn(kFaults));

// The counterpart of the tests above: they find a missing report, and this one finds a report
// nobody listed, such as a second complaint caused by the same fault.
TEST(GameplayChecks, TheBrokenBattleHasNoOtherProblem) {
    std::vector<std::string> unexpected = lines(check("BrokenBattle.json"));
    // Removes every copy of a listed line. A fault reported twice therefore leaves nothing here
    // and is caught only by the count in the tests for single faults.
    std::erase_if(unexpected, [](const std::string& l) {
        return std::any_of(std::begin(kFaults), std::end(kFaults),
                           [&](const Fault& f) { return l == f.line; });
    });
    // The empty robot-form list is also an unset required field.
    EXPECT_EQ(unexpected,
              std::vector<std::string>{"/objects/0/children/4/components/0/RobotComponents: "
                                       "Transformer.RobotComponents must be set"});
}

}  // namespace
}  // namespace iron
