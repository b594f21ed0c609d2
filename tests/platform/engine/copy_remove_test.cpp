// Copies remap references inside the copied tree; removal empties references and cancels calls.
#include <gtest/gtest.h>

#include "testkit/harness.h"

namespace iron {
namespace {

using test::Harness;

// Has a reference of each kind that copying must remap: to an object, to a component and in an
// array. calls is left unregistered and is only read by the tests.
class Linked : public Component {
public:
    ObjectRef Inner;
    ObjectRef Outer;
    Ref<Linked> Peer;
    std::vector<ObjectRef> Many;
    float Speed = 1;
    int calls = 0;
    void Hit() { ++calls; }
};

// Several tests call this, so in a full run the same type is added more than once.
void registerLinked() {
    registry().add<Linked>("Linked", [](TypeBuilder<Linked>& t) {
        t.field("Inner", &Linked::Inner);
        t.field("Outer", &Linked::Outer);
        t.field("Peer", &Linked::Peer);
        t.field("Many", &Linked::Many);
        t.field("Speed", &Linked::Speed);
        // callLater looks methods up by this name, not by the C++ one.
        t.method("Hit", &Linked::Hit);
    });
}

TEST(Copy, ReferencesInsideTheTreePointIntoTheCopy) {
    Harness h;
    registerLinked();
    auto& outside = h.make("Outside");
    auto& tmpl = h.make("Tank");
    auto& turret = tmpl.createChild("Turret");
    auto& root = tmpl.add<Linked>();
    auto& child = turret.add<Linked>();
    // The references mix targets inside the tree with one outside it, and Many holds both in one
    // array, so each element has to be decided by itself.
    root.Inner = &turret;
    root.Outer = &outside;
    root.Peer = &child;
    root.Many = {&turret, &outside};
    root.Speed = 7;
    tmpl.setLocalScale({2, 2, 2});

    // The call sets position and rotation but takes no scale, so the copy has to keep the
    // template's 2, 2, 2.
    SceneObject& copy = h.scene().copy(tmpl, {10, 0, 5}, Quat::euler(0, 90, 0));
    auto* c = copy.get<Linked>();
    ASSERT_NE(c, nullptr);
    SceneObject* copiedTurret = copy.findChild("Turret");
    ASSERT_NE(copiedTurret, nullptr);
    EXPECT_NE(copiedTurret, &turret);
    EXPECT_EQ(c->Inner.get(), copiedTurret);
    EXPECT_EQ(c->Outer.get(), &outside) << "outside references are kept";
    EXPECT_EQ(c->Peer.get(), copiedTurret->get<Linked>());
    EXPECT_EQ(c->Many[0].get(), copiedTurret);
    EXPECT_EQ(c->Many[1].get(), &outside);
    EXPECT_EQ(c->Speed, 7);
    EXPECT_TRUE(copy.position() == Vec3(10, 0, 5));
    // The angle goes through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(copy.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(copy.localScale() == Vec3(2, 2, 2));
    EXPECT_TRUE(copy.isActive());
    // The original is untouched.
    EXPECT_EQ(root.Inner.get(), &turret);
}

TEST(Copy, CopyOfASwitchedOffTemplateStaysOff) {
    Harness h;
    registerLinked();
    auto& tmpl = h.make("Popup");
    tmpl.add<Linked>();
    tmpl.setActive(false);
    auto& copy = h.scene().copy(tmpl, {0, 0, 0}, Quat::identity());
    EXPECT_FALSE(copy.isActive());
    // The copy has its own switch, and the template stays off while this one comes on.
    copy.setActive(true);
    EXPECT_TRUE(copy.isActive());
}

TEST(Remove, ReferencesReadEmptyAndDelayedCallsEnd) {
    Harness h;
    registerLinked();
    auto& a = h.make("A");
    auto& linked = a.add<Linked>();
    ObjectRef ref(&a);
    Ref<Linked> compRef(&linked);
    linked.callLater("Hit", 0.1f);
    h.scene().remove(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // An emptied reference and one never set both read as false; isUnset tells them apart.
    EXPECT_FALSE(ref.isUnset()) << "it was set, its target is gone";
    EXPECT_EQ(h.scene().find("A"), nullptr);
    h.step(30);  // freed at the end of the first frame, the call never runs
    // The queue itself must be empty: a call that was merely skipped would still be counted here.
    EXPECT_EQ(h.engine().delayedCalls().size(), 0u);
}

TEST(Remove, AtEndOfFrameKeepsTheObjectUntilTheRemovalStep) {
    Harness h;
    auto& a = h.make("A");
    struct Watcher : Component {
        ObjectRef target;
        bool sawItInLateFrame = false;
        // Runs in the same frame as the removal but before it, so the reference still holds here
        // and reads empty once step returns.
        void onLateFrame() override { sawItInLateFrame = bool(target); }
    };
    auto& w = h.make("W").add<Watcher>();
    w.target = &a;
    h.scene().removeAtEndOfFrame(a);
    h.step();
    EXPECT_TRUE(w.sawItInLateFrame);
    EXPECT_FALSE(w.target);
}

TEST(Remove, AfterScaledSecondsStandsStillWhileFrozen) {
    // At 0.02 s a frame, the 0.5 s delay takes 25 frames of running time.
    Harness h(0.02f);
    auto& a = h.make("A");
    ObjectRef ref(&a);
    h.scene().removeAfter(a, 0.5f);
    h.time().setTimeScale(0);
    // 100 frames are 2 s, four times the delay, but at time scale 0 none of it counts.
    h.step(100);
    EXPECT_TRUE(ref);
    h.time().setTimeScale(1);
    // 24 frames make 0.48 s, just short of the delay; the next one reaches 0.5 s. Rounding in the
    // summed time must not shift this by a frame.
    h.step(24);
    EXPECT_TRUE(ref);
    h.step(1);
    EXPECT_FALSE(ref);
}

TEST(DelayedCall, RunsAfterScaledSecondsByName) {
    Harness h(0.02f);
    registerLinked();
    auto& l = h.make("L").add<Linked>();
    l.callLater("Hit", 2.5f);
    EXPECT_TRUE(l.isCallPending("Hit"));
    // 2.5 s at 0.02 s is 125 frames: after 124 the clock is at 2.48 s and the call is still
    // waiting.
    h.step(124);
    EXPECT_EQ(l.calls, 0);
    h.step(1);
    EXPECT_EQ(l.calls, 1);
    EXPECT_FALSE(l.isCallPending("Hit"));
    // An unknown name is logged by callLater itself, so no step is needed before the log is
    // checked.
    l.callLater("NoSuchMethod", 1);
    EXPECT_TRUE(h.log().contains("has no method \"NoSuchMethod\""));
}

}  // namespace
}  // namespace iron
