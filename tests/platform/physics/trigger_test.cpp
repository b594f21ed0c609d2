// Trigger volumes: entries once per entry, on both sides, for the pairs that can meet.
#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;
using test::Probe;

// The ball starts at height 5, passes the zone around height 2 and must end below 0. Both objects
// carry a Probe, so each side's report is checked on its own.
TEST_F(PhysicsTest, ABallFallsThroughATriggerAndBothSidesHearOfItOnce) {
    auto& zone = h.make("Zone");
    zone.setPosition({0, 2, 0});
    auto& zoneCollider = zone.add<BoxCollider>();
    zoneCollider.size = {4, 1, 4};
    zoneCollider.isTrigger = true;
    auto& zoneProbe = zone.add<Probe>();
    auto& b = ball("Ball", {0, 5, 0});
    auto& ballProbe = b.add<Probe>();
    // Sixty steps are 1.2 seconds at the 50 steps a second used in this file, enough for the ball
    // to fall past the zone and leave it.
    h.step(60);

    EXPECT_LT(b.position().y, 0) << "a trigger stops nothing";
    // The size is asserted, not just expected, because the lines below index the first entry.
    ASSERT_EQ(zoneProbe.entries.size(), 1u);
    EXPECT_EQ(zoneProbe.entries[0].otherObject, &b);
    EXPECT_EQ(zoneProbe.entries[0].otherBody, b.get<Body>());
    EXPECT_EQ(zoneProbe.entries[0].ownCollider, &zoneCollider);
    ASSERT_EQ(ballProbe.entries.size(), 1u);
    EXPECT_EQ(ballProbe.entries[0].otherCollider, &zoneCollider);
    EXPECT_EQ(ballProbe.entries[0].otherObject, &zone);
    // The zone has a collider but no Body, so the ball is told of no other body, while the zone is
    // given the ball's.
    EXPECT_EQ(ballProbe.entries[0].otherBody, nullptr);
    EXPECT_TRUE(zoneProbe.contacts.empty());
    EXPECT_TRUE(ballProbe.contacts.empty());
}

TEST_F(PhysicsTest, StayingInsideATriggerIsOneEntry) {
    auto& zone = h.make("Zone");
    auto& c = zone.add<SphereCollider>();
    c.radius = 3;
    c.isTrigger = true;
    auto& probe = zone.add<Probe>();
    auto& b = crate("Crate", {0, 0, 0});
    // Without gravity the crate stays at the centre of the sphere for all 100 steps. An entry
    // reported per step would show up as 100 instead of 1.
    b.get<Body>()->useGravity = false;
    h.step(100);
    EXPECT_EQ(probe.entries.size(), 1u);
}

// The enumerators index the array in name(), so a new or moved one needs the same change there.
enum class Kind {
    StaticSolid,
    StaticTrigger,
    DynamicSolid,
    DynamicTrigger,
    KinematicSolid,
    KinematicTrigger
};

struct PairCase {
    Kind a, b;
    // When this is false, both probes must have neither entries nor contacts, and asTrigger makes
    // no difference.
    bool meets;      // a contact or an entry is reported
    bool asTrigger;  // reported as a trigger entry
};

const char* name(Kind k) {
    const char* names[] = {"static solid",    "static trigger",  "dynamic solid",
                           "dynamic trigger", "kinematic solid", "kinematic trigger"};
    return names[int(k)];
}

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << name(c.a) << " with " << name(c.b);
}

class PairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
  protected:
    // Makes one side of a pair at the given x. A static kind is simply an object without a Body;
    // the dynamic and kinematic kinds get one and differ in isKinematic. Gravity is off so that
    // the pair is not pulled away from its starting place.
    SceneObject& make(Kind k, const char* name, float x) {
        auto& o = h.make(name);
        o.setPosition({x, 0, 0});
        bool body = k != Kind::StaticSolid && k != Kind::StaticTrigger;
        if (body) {
            auto& b = o.add<Body>();
            b.useGravity = false;
            b.isKinematic = k == Kind::KinematicSolid || k == Kind::KinematicTrigger;
        }
        auto& c = o.add<BoxCollider>();
        c.isTrigger =
            k == Kind::StaticTrigger || k == Kind::DynamicTrigger || k == Kind::KinematicTrigger;
        o.add<Probe>();
        return o;
    }
};

TEST_P(PairTest, WhoMeetsWhom) {
    const PairCase& pc = GetParam();
    auto& a = make(pc.a, "A", 0);
    auto& b = make(pc.b, "B", 0.5f);  // overlapping from the start
    // Several steps pass while the counts must still be one, so a report repeated on each step
    // would fail here.
    h.step(5);
    Probe& pa = *a.get<Probe>();
    Probe& pb = *b.get<Probe>();
    // The expected count applies to one list, and the other must be empty. For a dynamic solid on
    // a static solid that means one contact and no entries on both sides.
    size_t expected = pc.meets ? 1 : 0;
    EXPECT_EQ(pa.entries.size(), pc.asTrigger ? expected : 0);
    EXPECT_EQ(pb.entries.size(), pc.asTrigger ? expected : 0);
    EXPECT_EQ(pa.contacts.size(), pc.asTrigger ? 0 : expected);
    EXPECT_EQ(pb.contacts.size(), pc.asTrigger ? 0 : expected);
}

// The table says that a trigger pair is reported when at least one side has a Body, even a
// kinematic one, and that a solid pair needs a dynamic side. So a kinematic solid enters a static
// trigger but makes no contact with a static solid.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    ::testing::Values(PairCase{Kind::StaticTrigger, Kind::DynamicSolid, true, true},
                      PairCase{Kind::StaticTrigger, Kind::KinematicSolid, true, true},
                      PairCase{Kind::StaticTrigger, Kind::StaticSolid, false, true},
                      PairCase{Kind::StaticTrigger, Kind::StaticTrigger, false, true},
                      PairCase{Kind::KinematicTrigger, Kind::StaticSolid, true, true},
                      PairCase{Kind::DynamicTrigger, Kind::StaticTrigger, true, true},
                      PairCase{Kind::DynamicSolid, Kind::StaticSolid, true, false},
                      PairCase{Kind::DynamicSolid, Kind::KinematicSolid, true, false},
                      PairCase{Kind::KinematicSolid, Kind::StaticSolid, false, false},
                      PairCase{Kind::KinematicSolid, Kind::KinematicSolid, false, false}));

TEST_F(PhysicsTest, ATriggerRidingOnABodyEntersOthersButNotItsOwnBody) {
    auto& truck = crate("Truck", {0, 0, 0}, {2, 1, 3});
    truck.get<Body>()->useGravity = false;
    // The sensor is a child without a Body of its own, so its collider attaches to the truck's
    // Body, and its entries reach the Probe on the truck.
    auto& sensor = truck.createChild("Sensor");
    auto& sensorCollider = sensor.add<SphereCollider>();
    sensorCollider.radius = 2;  // overlaps the truck's own hull
    sensorCollider.isTrigger = true;
    auto& truckProbe = truck.add<Probe>();
    auto& coin = h.make("Coin");
    // Far enough ahead that nothing touches it during the first five steps: the hull ends at z 1.5
    // and the sensor at z 2.
    coin.setPosition({0, 0, 10});
    auto& coinCollider = coin.add<SphereCollider>();
    coinCollider.isTrigger = true;
    h.step(5);
    EXPECT_TRUE(truckProbe.entries.empty()) << "the sensor never reports its own hull";
    EXPECT_EQ(sensorCollider.attachedBody(), truck.get<Body>());

    // At speed 5 for three seconds the truck covers about 15 units, which takes it past the coin
    // at z 10. The coin is a trigger too, so it does not stop the truck.
    truck.get<Body>()->setVelocity({0, 0, 5});
    h.step(150);  // three seconds: the truck drives through the coin
    // The coin meets both the hull and the sensor: two entries for the truck.
    ASSERT_EQ(truckProbe.entries.size(), 2u);
    for (const auto& e : truckProbe.entries) EXPECT_EQ(e.otherObject, &coin);
}

}  // namespace
}  // namespace iron
