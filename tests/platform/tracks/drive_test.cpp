// TrackDrive: throttle drives forward, steering turns, brake stops, slopes are climbed.
#include <cmath>
#include <functional>

#include "tracks_fixture.h"

namespace iron {
namespace {

using test::TracksTest;

// Drives tanks built by the TracksTest fixture through a simulated world, 0.02 s to a step, and
// checks where they end up. A typical test lays a floor, makes a tank, sets throttle, steering or
// brake on its TrackDrive, steps the harness and then reads position, heading or forwardSpeed().
// Those inputs are plain fields that stay in force until they are changed, so one assignment acts
// over many steps. The later tests turn to the trigger hook, a drive that is switched off or has
// no Body, and hulls that the physics has put to sleep.
struct Heading {
    float yaw;
};

// GoogleTest finds this through the argument's namespace and prints the yaw of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Heading& h, std::ostream* os) {
    *os << "heading " << h.yaw;
}

class HeadingTest : public TracksTest, public ::testing::WithParamInterface<Heading> {};

TEST_P(HeadingTest, ThrottleDrivesAlongTheHullUpToTopSpeed) {
    floor();
    auto& t = tank("Tank", {0, 0, 0}, GetParam().yaw);
    Vec3 start = t.position();
    Vec3 ahead = t.forward();
    drive(t).throttle = 1;
    h.step(150);  // three seconds: two to reach top speed
    Vec3 moved = t.position() - start;
    EXPECT_GT(dot(moved, ahead), 20);
    // Taking away the part of the move that lies along the old heading leaves the drift. A move of
    // (0.1, 0, 30) with ahead (0, 0, 1) leaves (0.1, 0, 0), a length of 0.1.
    EXPECT_NEAR((moved - ahead * dot(moved, ahead)).length(), 0, 0.2f) << "straight ahead";
    EXPECT_NEAR(drive(t).forwardSpeed(), drive(t).topSpeed, 0.2f);
    EXPECT_TRUE(drive(t).isGrounded());
    EXPECT_NEAR(angleBetween(t.forward(), ahead), 0, 1) << "it does not turn by itself";
}

INSTANTIATE_TEST_SUITE_P(Headings, HeadingTest,
                         ::testing::Values(Heading{0}, Heading{90}, Heading{225}));

TEST_F(TracksTest, NegativeThrottleReverses) {
    floor();
    auto& t = tank("Tank");
    drive(t).throttle = -1;
    h.step(100);
    EXPECT_LT(t.position().z, -4);
    // forwardSpeed() is signed along the hull, while reverseSpeed is a positive size, hence the
    // minus.
    EXPECT_NEAR(drive(t).forwardSpeed(), -drive(t).reverseSpeed, 0.2f);
}

TEST_F(TracksTest, SteeringTurnsOnTheSpotAndItsSignPicksTheSide) {
    floor();
    auto& right = tank("Right", {-10, 0, 0});
    auto& left = tank("Left", {10, 0, 0});
    // The idle steps give both hulls contact with the floor before the timed turn begins.
    h.step(10);
    drive(right).steering = 1;
    drive(left).steering = -1;
    h.step(50);  // one second at 60 degrees per second
    EXPECT_NEAR(right.eulerAngles().y, 60, 3);
    // Euler angles are read from 0 to 360, so a turn of 60 degrees to the left shows as 360 - 60 =
    // 300.
    EXPECT_NEAR(left.eulerAngles().y, 300, 3);
    EXPECT_NEAR(right.position().x, -10, 0.2f) << "on the spot";
    EXPECT_NEAR(right.position().z, 0, 0.2f);
}

TEST_F(TracksTest, SteeringWhileDrivingDrawsACircle) {
    floor();
    auto& t = tank("Tank");
    drive(t).throttle = 1;
    drive(t).steering = 0.5f;
    h.step(300);
    // 12 units/s turning at 30 degrees/s: a circle of radius 12 / (pi / 6) = about 23.
    float fromCentre = distance(t.position(), Vec3(22.9f, 0.5f, 0));
    // Positive steering turns towards +x, so the centre lies one radius to the right of the start.
    // The tolerance of 3 takes up the first two seconds, when the tank is still slow and its curve
    // tighter.
    EXPECT_NEAR(fromCentre, 22.9f, 3);
}

TEST_F(TracksTest, BrakeStopsAndHolds) {
    floor();
    auto& t = tank("Tank");
    drive(t).throttle = 1;
    h.step(120);
    // Without this check a tank that never got moving would pass the braking test.
    ASSERT_GT(drive(t).forwardSpeed(), 11);
    drive(t).brake = 1;  // the throttle stays on: the brake wins
    h.step(40);          // 12 units/s at 20 per second takes 0.6 s
    EXPECT_NEAR(drive(t).forwardSpeed(), 0, 0.05f);
    float z = t.position().z;
    h.step(100);
    EXPECT_NEAR(t.position().z, z, 0.05f);
}

TEST_F(TracksTest, ReleasedThrottleCoastsToAStop) {
    floor();
    auto& t = tank("Tank");
    drive(t).throttle = 1;
    h.step(120);
    drive(t).throttle = 0;
    // Three seconds from about 12 units/s: coasting has to take off at least 4 units/s each
    // second.
    h.step(150);
    EXPECT_NEAR(drive(t).forwardSpeed(), 0, 0.05f);
}

/// A ramp rising along +z at `degrees`, its foot at z = 5, with level ground before it.
SceneObject& ramp(test::Harness& h, float degrees) {
    auto& r = h.make("Ramp");
    float len = 60;
    float a = degrees * math::kDegToRad;
    // The position is the box's middle, so half the length and half the thickness are worked back
    // from the foot. At 25 degrees that gives y = 12.68 - 0.45 = 12.23 and z = 5 + 27.19 + 0.21 =
    // 32.40, which puts the lower edge of the top face at y = 0, z = 5.
    r.setPosition({0, std::sin(a) * len * 0.5f - std::cos(a) * 0.5f,
                   5 + std::cos(a) * len * 0.5f + std::sin(a) * 0.5f});
    // A positive turn about x would dip the +z end, so the angle is negated to raise it.
    r.setRotation(Quat::euler(-degrees, 0, 0));
    r.add<BoxCollider>().size = {20, 1, len};
    return r;
}

TEST_F(TracksTest, SlopesAreClimbedAndHeldOn) {
    floor();
    ramp(h, 25);
    auto& t = tank("Tank");
    drive(t).throttle = 1;
    h.step(250);  // five seconds
    EXPECT_GT(t.position().y, 10) << "well up the ramp";
    EXPECT_GT(drive(t).forwardSpeed(), drive(t).topSpeed * 0.9f)
        << "at speed, gravity held off by the tracks";
    drive(t).throttle = 0;
    drive(t).brake = 1;
    // 1.2 s, twice what braking from top speed takes on the level, so the parked position is read
    // after the tank has stopped.
    h.step(60);
    Vec3 parked = t.position();
    h.step(150);
    EXPECT_NEAR(distance(t.position(), parked), 0, 0.1f) << "it does not slide back";
}

TEST_F(TracksTest, TooSteepASlopeIsNotClimbed) {
    floor();
    ramp(h, 55);
    auto& t = tank("Tank");
    drive(t).throttle = 1;
    h.step(300);
    // The hull's middle is at 0.5 on the flat; the limit of 4 leaves room for a run-up onto the
    // foot of the ramp.
    EXPECT_LT(t.position().y, 4);
}

TEST_F(TracksTest, BuildingsAndOtherTanksStopIt) {
    floor();
    auto& wall = h.make("Building");
    wall.setPosition({0, 2, 15});
    wall.add<BoxCollider>().size = {10, 4, 2};  // near face at z = 14
    auto& t = tank("Tank");
    drive(t).throttle = 1;
    auto& a = tank("A", {10, 0, 0});
    // Turned by 180 degrees, so full throttle brings it straight at A.
    auto& b = tank("B", {10, 0, 20}, 180);
    drive(a).throttle = 1;
    drive(b).throttle = 1;
    h.step(250);
    // The hull is 3 long, so touching the wall puts its middle at 14 - 1.5 = 12.5. The limit of
    // 12.6 allows 0.1 of overlap, and the lower bound below shows that the tank did get to the
    // wall.
    EXPECT_LT(t.position().z, 14 - 1.4f);
    EXPECT_GT(t.position().z, 11);
    // Nose to nose the two middles are 3 apart; 2.9 again allows 0.1 of overlap.
    EXPECT_LT(a.position().z + 2.9f, b.position().z)
        << "head-on tanks do not pass through each other";
}

/// Counts the coins the player's vehicle drives into, as the battle's hook does.
TEST_F(TracksTest, TheTriggerHookHearsOfTheVehiclesEntries) {
    floor();
    auto& coin = h.make("Coin");
    coin.setTag("Coin");
    coin.setPosition({0, 1, 10});
    auto& c = coin.add<SphereCollider>();
    c.isTrigger = true;
    int coins = 0;
    TrackDrive* who = nullptr;
    // The hook is global and holds references to this test's locals. The fixture resets the hooks
    // before and after each test, so it is not called once they are gone.
    tracks::setTriggerHook([&](TrackDrive& vehicle, const TriggerEntry& entry) {
        if (vehicle.object().hasTag("Player") && entry.otherObject->hasTag("Coin")) {
            // The coin is switched off from inside the callback, while the tank is still driving
            // through it; the count must stay at 1.
            entry.otherObject->setActive(false);
            ++coins;
            who = &vehicle;
        }
    });
    auto& player = tank("Player", {0, 0, 0}, 0, "Player");
    drive(player).throttle = 1;
    h.step(150);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(who, &drive(player));
    EXPECT_FALSE(coin.activeSelf());
}

TEST_F(TracksTest, ASwitchedOffDriveLeavesTheHullToItself) {
    floor();
    auto& t = tank("Tank");
    h.step(5);
    EXPECT_FLOAT_EQ(t.get<Body>()->frictionOverride(), 0) << "the tracks grip, not the hull";
    drive(t).setEnabled(false);
    // Read without a step in between: switching the drive off has to hand the friction back at
    // once, and a value below zero is no longer an override of 0.
    EXPECT_LT(t.get<Body>()->frictionOverride(), 0);
    drive(t).throttle = 1;
    h.step(50);
    EXPECT_NEAR(t.position().z, 0, 0.01f);
}

TEST_F(TracksTest, ADriveWithoutABodySaysSoOnce) {
    auto& o = h.make("Hulk");
    o.add<TrackDrive>().throttle = 1;
    h.step(20);
    EXPECT_EQ(h.log().count("TrackDrive on /Hulk needs a Body on its object to drive"), 1u);
}

// What wakes a resting hull: a throttle past a creep, any turn; not a creep, not nothing.
struct Wake {
    const char* name;
    float throttle, steering;
    bool wakes;
};

class WakeTest : public TracksTest, public ::testing::WithParamInterface<Wake> {};

TEST_P(WakeTest, ARestingHullSleepsAndOnlyARealDriveWakesIt) {
    floor();
    auto& t = tank("Tank");
    h.step(200);  // four seconds at rest: past the physics' two seconds to sleep
    ASSERT_TRUE(t.get<Body>()->isSleeping());
    ASSERT_TRUE(drive(t).isGrounded()) << "a sleeping hull still stands on its ground";
    const Vec3 at = t.position();
    drive(t).throttle = GetParam().throttle;
    drive(t).steering = GetParam().steering;
    h.step(50);
    // Sleep and movement are held against the same flag, so a hull that wakes but stays put fails,
    // and so does one that creeps in its sleep.
    EXPECT_EQ(!t.get<Body>()->isSleeping(), GetParam().wakes);
    // The angle is there for SlowTurn, which turns on the spot: 0.1 of 60 degrees per second is up
    // to 6 degrees in this second, well over the limit of 1.
    EXPECT_EQ(distance(t.position(), at) > 0.1f || angleBetween(t.forward(), Vec3::forward()) > 1,
              GetParam().wakes);
}

// The name becomes part of the test's full name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Drives, WakeTest,
    ::testing::Values(Wake{"Nothing", 0, 0, false}, Wake{"Creep", -0.01f, 0, false},
                      Wake{"Throttle", 0.3f, 0, true}, Wake{"Reverse", -1, 0, true},
                      Wake{"SlowTurn", 0, 0.1f, true}),
    [](const ::testing::TestParamInfo<Wake>& p) { return std::string(p.param.name); });

TEST_F(TracksTest, ASleepingHullIsWokenByAShellAndStillEntersATriggerSwitchedOnAroundIt) {
    floor();
    auto& t = tank("Tank", {0, 0, 0}, 0, "Player");
    int entries = 0;
    tracks::setTriggerHook([&](TrackDrive&, const TriggerEntry&) { ++entries; });
    h.step(200);
    ASSERT_TRUE(t.get<Body>()->isSleeping());
    auto& zone = h.make("Zone");
    // Kept off while its collider is set up, so that the trigger appears in one go, already sized,
    // around a hull that does not move.
    zone.setActive(false);
    auto& box = zone.add<BoxCollider>();
    box.size = {10, 4, 10};
    box.isTrigger = true;
    zone.setActive(true);
    h.step(3);
    EXPECT_EQ(entries, 1) << "the save zone opening around a parked hull";

    auto& shell = h.make("Shell");
    shell.setPosition({0, 1, -6});
    auto& b = shell.add<Body>();
    b.mass = 5;
    b.useGravity = false;
    shell.add<SphereCollider>().radius = 0.2f;
    // From z = -6 the shell's front has 4.3 units to go to the hull's rear at -1.5, about 0.07 s,
    // so it hits within the first four of the ten steps.
    b.setVelocity({0, 0, 60});
    h.step(10);
    EXPECT_FALSE(t.get<Body>()->isSleeping());
}

// A hull asleep on a raised block must fall when its ground goes away, however it goes.
struct GroundGoes {
    const char* name;
    bool blockIsBody;  // a resting crate rather than fixed scenery
    std::function<void(test::Harness&, SceneObject& block)> change;
};

void PrintTo(const GroundGoes& g, std::ostream* os) {
    *os << g.name;
}

class GroundGoesTest : public TracksTest, public ::testing::WithParamInterface<GroundGoes> {};

TEST_P(GroundGoesTest, ASleepingHullFallsWhenWhatItStandsOnGoes) {
    floor();
    auto& block = h.make("Block");
    block.setPosition({0, 1, 0});
    block.add<BoxCollider>().size = {6, 2, 6};
    if (GetParam().blockIsBody) block.add<Body>().mass = 200;
    auto& t = tank("Tank", {0, 2, 0});
    h.step(200);
    ASSERT_TRUE(t.get<Body>()->isSleeping());
    // The block's top is at 2 and the hull's middle 0.5 above it; this shows that the tank fell
    // asleep on the block and not beside it.
    ASSERT_GT(t.position().y, 2.4f);
    GetParam().change(h, block);
    h.step(75);
    EXPECT_LT(t.position().y, 1) << "the hull came down to the floor";
    EXPECT_TRUE(drive(t).isGrounded());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GroundGoesTest,
    ::testing::Values(
        GroundGoes{"Removed", false, [](test::Harness& h, SceneObject& b) { h.scene().remove(b); }},
        GroundGoes{"SwitchedOff", false,
                   [](test::Harness&, SceneObject& b) { b.setActive(false); }},
        GroundGoes{"ColliderSwitchedOff", false,
                   [](test::Harness&, SceneObject& b) { b.get<BoxCollider>()->setEnabled(false); }},
        GroundGoes{"MovedAway", false,
                   [](test::Harness&, SceneObject& b) {
                       // The block then spans x from 17 to 23, clear of the hull, which reaches
                       // only to 1.
                       b.setPosition({20, 1, 0});
                   }},
        GroundGoes{"CrateRemoved", true,
                   [](test::Harness& h, SceneObject& b) { h.scene().remove(b); }},
        GroundGoes{"CrateSwitchedOff", true,
                   [](test::Harness&, SceneObject& b) { b.setActive(false); }},
        GroundGoes{"CratePutAway", true,
                   [](test::Harness&, SceneObject& b) {
                       b.setPosition({20, 1, 0});
                   }}),
    [](const ::testing::TestParamInfo<GroundGoes>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace iron
