// MobileDashboard attaching to a vehicle of a list, and TankAudio's "All Audio Sources".
#include "tracks_fixture.h"

namespace iron {
namespace {

using test::TracksTest;

// Puts tanks into a scene and checks which one a MobileDashboard controls, and when TankAudio
// makes its sounds and how they follow the driving. Dashboard input reaches the tank's drive at
// once, while movement, pitch and volume show only after steps. Hooks set through tracks:: count
// the shots fired and the audio roots made.
TEST_F(TracksTest, TheDashboardDrivesTheVehicleAtTheGivenIndex) {
    floor();
    auto& first = tank("Truck0", {-10, 0, 0}, 0, "Player");
    auto& second = tank("Truck1", {10, 0, 0}, 0, "Player");
    auto& dash = h.make("Controls").add<MobileDashboard>();
    dash.attach({ObjectRef(first), ObjectRef(second)}, 1);
    EXPECT_EQ(dash.vehicle(), &second);
    EXPECT_EQ(MobileDashboard::instance(), &dash);
    dash.setThrottle(1);
    dash.setSteering(-0.5f);
    EXPECT_FLOAT_EQ(drive(second).throttle, 1) << "at once";
    h.step(50);
    EXPECT_GT(second.position().z, 2);
    // The vehicle left out by the index must get no input and stay where it was put.
    EXPECT_FLOAT_EQ(drive(first).throttle, 0);
    EXPECT_NEAR(first.position().z, 0, 0.01f);

    dash.brake = 1;  // the interface may write the fields too
    h.step();
    EXPECT_FLOAT_EQ(drive(second).brake, 1);

    int fired = 0;
    tracks::setPlayerFiredHook([&](TankGun&) { ++fired; });
    dash.fire();
    EXPECT_EQ(fired, 1);
    EXPECT_NE(gun(second).lastShell(), nullptr);
    dash.changeAmmunition();  // one kind only: nothing to change to
    EXPECT_EQ(gun(second).currentAmmunition, 0);
}

TEST_F(TracksTest, AnIndexOutsideTheListIsReported) {
    auto& only = tank("Truck0");
    auto& dash = h.make("Controls").add<MobileDashboard>();
    dash.attach({ObjectRef(only)}, 3);
    EXPECT_TRUE(h.log().contains(
        "MobileDashboard on /Controls: vehicle index 3 is outside the list of 1 vehicles"));
    // A bad index leaves no vehicle at all instead of falling back to a listed one, so the input
    // calls have to cope with null.
    EXPECT_EQ(dash.vehicle(), nullptr);
    dash.setThrottle(1);  // harmless
    dash.fire();
}

TEST_F(TracksTest, SwitchingTheVehicleOnMakesItsAudioRootOnce) {
    auto& t = tank("Truck0", {0, 0, 0}, 0, "Player");
    // Switched off before TankAudio is added, so that the later setActive(true), and not the
    // adding, is what makes the audio root.
    t.setActive(false);
    auto& audio = t.add<TankAudio>();
    int made = 0;
    tracks::setAudioHook([&](TankAudio& a) {
        ++made;
        // The engine sound already exists when the hook runs, so a hook may use it straight away.
        EXPECT_NE(a.engineSound(), nullptr);
    });
    EXPECT_EQ(audio.audioRoot(), nullptr) << "not before the vehicle is switched on";
    t.setActive(true);
    SceneObject* root = h.scene().find("All Audio Sources");
    ASSERT_NE(root, nullptr) << "found by name as soon as the vehicle is on";
    EXPECT_EQ(root->parent(), &t);
    EXPECT_NE(root->findChild("Engine"), nullptr);
    EXPECT_NE(root->findChild("Tracks"), nullptr);
    root->setActive(false);  // the battle silences the vehicle
    // Going off and on again has to find the existing root: a second one would raise both the hook
    // count and the child count.
    t.setActive(false);
    t.setActive(true);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(t.childCount(), 2u) << "turret and one audio root";
    EXPECT_FALSE(root->activeSelf())
        << "switching the vehicle on does not undo the battle's switch";
}

TEST_F(TracksTest, EnginePitchFollowsTheThrottleAndTrackVolumeTheSpeed) {
    floor();
    auto& t = tank("Tank");
    auto& audio = t.add<TankAudio>();
    h.step(5);
    EXPECT_FLOAT_EQ(audio.enginePitch(), audio.idlePitch);
    EXPECT_NEAR(audio.trackVolume(), 0, 1e-4f);
    drive(t).throttle = 1;
    // By the end of these steps the tank is close to top speed, so the volume is within 0.02 of 1,
    // while the pitch has fully reached its upper end.
    h.step(150);
    EXPECT_FLOAT_EQ(audio.enginePitch(), audio.fullPitch);
    EXPECT_NEAR(audio.trackVolume(), 1, 0.02f);
}

}  // namespace
}  // namespace iron
