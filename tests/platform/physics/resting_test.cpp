// Bodies at rest are passed by the step until something wakes, moves, pushes or changes them.
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "physics_fixture.h"

namespace iron {
namespace {

using test::PhysicsTest;
using test::Probe;

// Long enough for a dropped crate to land, fall asleep and be passed by for a while.
constexpr int kSettleFrames = 300;

// Each case on a crate of its own, far enough from the others not to meet them.
Vec3 spot(size_t i) {
    return {float(i) * 20 - 60, 0.6f, 0};
}

class PassedByTest : public PhysicsTest {
  protected:
    /// `n` crates on a wide floor, one on each spot, left until every one sleeps.
    std::vector<SceneObject*> restingCrates(size_t n) {
        floor(0, {400, 1, 400});
        std::vector<SceneObject*> boxes;
        for (size_t i = 0; i < n; ++i) boxes.push_back(&crate("Crate", spot(i)));
        h.step(kSettleFrames);
        for (size_t i = 0; i < n; ++i)
            EXPECT_TRUE(boxes[i]->get<Body>()->isSleeping()) << "crate " << i;
        return boxes;
    }
};

struct Change {
    const char* name;
    std::function<void(SceneObject&, Vec3 start)> apply;
    // What must hold once the crate has been woken again and left for a second.
    std::function<void(const SceneObject&, Vec3 start)> check;
};

TEST_F(PassedByTest, ACodeChangeToARestingBodyTakesEffect) {
    const Change changes[] = {
        {"object moved by code", [](SceneObject& o, Vec3 s) { o.setPosition(s + Vec3(5, 0, 0)); },
         [](const SceneObject& o, Vec3 s) { EXPECT_NEAR(o.position().x, s.x + 5, 0.05f); }},
        {"moved through its body",
         [](SceneObject& o, Vec3 s) { o.get<Body>()->movePosition(s + Vec3(-3, 0, 2)); },
         [](const SceneObject& o, Vec3 s) {
             EXPECT_NEAR(o.position().x, s.x - 3, 0.05f);
             EXPECT_NEAR(o.position().z, s.z + 2, 0.05f);
         }},
        {"pushed",
         [](SceneObject& o, Vec3) {
             o.get<Body>()->addForce({0, 0, 200});
         },
         [](const SceneObject& o, Vec3 s) { EXPECT_GT(o.position().z, s.z + 0.2f); }},
        {"given a velocity",
         [](SceneObject& o, Vec3) {
             o.get<Body>()->setVelocity({3, 0, 0});
         },
         [](const SceneObject& o, Vec3 s) { EXPECT_GT(o.position().x, s.x + 0.5f); }},
    };
    std::vector<SceneObject*> boxes = restingCrates(std::size(changes));
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i].apply(*boxes[i], spot(i));
    }
    h.step(50);
    // Woken once more where each now is: it stays there rather than jumping back.
    for (SceneObject* b : boxes) b->get<Body>()->wakeUp();
    h.step(50);
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].name);
        changes[i].check(*boxes[i], spot(i));
    }
}

TEST_F(PassedByTest, ARestingBodyMovedByCodeIsThereForTheNextStep) {
    const std::pair<const char*, std::function<void(SceneObject&, Vec3)>> moves[] = {
        {"object moved", [](SceneObject& o, Vec3 to) { o.setPosition(to); }},
        {"body moved", [](SceneObject& o, Vec3 to) { o.get<Body>()->movePosition(to); }},
    };
    std::vector<SceneObject*> boxes = restingCrates(std::size(moves));
    for (size_t i = 0; i < std::size(moves); ++i) {
        moves[i].second(*boxes[i], spot(i) + Vec3(0, 0, 6));
    }
    h.step();
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(moves[i].first);
        RayHit hit;
        ASSERT_TRUE(physics::rayCast(h.scene(), spot(i) + Vec3(0, 10, 6), Vec3::down(), 20, hit));
        EXPECT_EQ(hit.collider, boxes[i]->get<BoxCollider>()) << "rays meet it where it went";
        ASSERT_TRUE(physics::rayCast(h.scene(), spot(i) + Vec3(0, 10, 0), Vec3::down(), 20, hit));
        EXPECT_NE(hit.collider, boxes[i]->get<BoxCollider>()) << "and not where it rested";
    }
}

TEST_F(PassedByTest, ChangingARestingBodysSettingsWakesIt) {
    const std::pair<const char*, std::function<void(SceneObject&)>> changes[] = {
        {"mass", [](SceneObject& o) { o.get<Body>()->mass = 4; }},
        {"gravity", [](SceneObject& o) { o.get<Body>()->useGravity = false; }},
        {"drag", [](SceneObject& o) { o.get<Body>()->drag = 2; }},
        {"frozen rotation", [](SceneObject& o) { o.get<Body>()->freezeRotation = true; }},
        {"friction override", [](SceneObject& o) { o.get<Body>()->setFrictionOverride(0); }},
        {"its collider's friction", [](SceneObject& o) { o.get<BoxCollider>()->friction = 0.1f; }},
    };
    std::vector<SceneObject*> boxes = restingCrates(std::size(changes));
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i].second(*boxes[i]);
    }
    h.step();
    for (size_t i = 0; i < std::size(changes); ++i)
        EXPECT_FALSE(boxes[i]->get<Body>()->isSleeping()) << changes[i].first;
}

TEST_F(PhysicsTest, ARestingBodyTurnedKinematicFollowsItsObject) {
    floor();
    auto& box = crate("Crate", {0, 0.6f, 0});
    h.step(kSettleFrames);
    ASSERT_TRUE(box.get<Body>()->isSleeping());
    box.get<Body>()->isKinematic = true;
    box.setPosition({0, 3, 0});
    h.step();
    RayHit hit;
    ASSERT_TRUE(physics::rayCast(h.scene(), {0, 10, 0}, Vec3::down(), 20, hit));
    EXPECT_EQ(hit.collider, box.get<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 3.5f, 0.05f) << "Bullet has the body where its object is";
}

/// Holds its kinematic body at one place with movePosition every tick while `hold` is on.
class Holder : public Component {
  public:
    bool hold = true;
    Vec3 at;
    void onPhysicsTick() override {
        if (hold) object().get<Body>()->movePosition(at);
    }
};

TEST_F(PhysicsTest, AKinematicBodyHeldStillThenMovedByCodeGoesThere) {
    floor();
    auto& post = crate("Post", {2, 0.5f, 0});
    post.get<Body>()->isKinematic = true;
    auto& holder = post.add<Holder>();
    holder.at = {2, 0.5f, 0};
    h.step(20);  // held in the same place, step after step
    holder.hold = false;
    post.setPosition({-2, 0.5f, 0});
    h.step(2);
    RayHit hit;
    ASSERT_TRUE(physics::rayCast(h.scene(), {-2, 10, 0}, Vec3::down(), 20, hit));
    EXPECT_EQ(hit.collider, post.get<BoxCollider>());
    EXPECT_FALSE(physics::rayCast(h.scene(), {2, 10, 0}, Vec3::down(), 8.5f, hit))
        << "nothing is left where it was held";
    EXPECT_NEAR(post.position().x, -2, 1e-4f);
}

TEST_F(PassedByTest, ARestingPairWhoseContactsWentAwayBeginsAgain) {
    auto boxes = restingCrates(2);
    SceneObject& gone = *boxes[0];
    SceneObject& stays = *boxes[1];
    auto& goneProbe = gone.add<Probe>();
    auto& staysProbe = stays.add<Probe>();
    auto& ground = *h.scene().find("Floor");
    // The pair's contacts go while both sides sleep; the other crate's pair is left as it was.
    Collider& groundCollider = *ground.get<BoxCollider>();
    physics::ignoreCollision(*gone.get<BoxCollider>(), groundCollider);
    h.step(5);
    physics::ignoreCollision(*gone.get<BoxCollider>(), groundCollider, false);
    gone.get<Body>()->wakeUp();
    h.step(20);
    ASSERT_EQ(goneProbe.contacts.size(), 1u) << "the floor is met again";
    EXPECT_EQ(goneProbe.contacts[0].otherObject, &ground);
    // The other crate touched the floor all along: waking it tells of nothing new.
    stays.get<Body>()->wakeUp();
    h.step(20);
    EXPECT_TRUE(staysProbe.contacts.empty());
    EXPECT_EQ(goneProbe.contacts.size(), 1u);
}

// Scenery is looked at again only when one of its objects reports a new pose: every way code
// moves a piece is seen at the next step, also after long quiet spells.
TEST_F(PhysicsTest, SceneryMovedByCodeIsMetWhereItIsNow) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& holder, SceneObject& wall)> move;
    };
    const Case cases[] = {
        {"moved itself",
         [](SceneObject&, SceneObject& w) { w.setPosition(w.position() + Vec3(0, 0, 5)); }},
        {"its parent moved",
         [](SceneObject& p, SceneObject&) { p.setPosition(p.position() + Vec3(0, 0, 5)); }},
        {"moved once another collider of its object left",
         [](SceneObject&, SceneObject& w) {
             w.get<SphereCollider>()->setEnabled(false);
             w.setPosition(w.position() + Vec3(0, 0, 5));
         }},
        {"its other collider left a step before it moved",
         [this](SceneObject&, SceneObject& w) {
             w.get<SphereCollider>()->setEnabled(false);
             h.step();
             w.setPosition(w.position() + Vec3(0, 0, 5));
         }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const float x = float(i) * 10;
        auto& holder = h.make("Holder");
        holder.setPosition({x, 0, 10});
        auto& wall = holder.createChild("Wall");
        wall.add<BoxCollider>().size = {2, 2, 1};
        wall.add<SphereCollider>().radius = 0.3f;  // inside the box
        h.step(50);
        RayHit hit;
        ASSERT_TRUE(world().rayCast({x, 0, 0}, {0, 0, 1}, 100, hit));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        cases[i].move(holder, wall);
        h.step();
        ASSERT_TRUE(world().rayCast({x, 0, 0}, {0, 0, 1}, 100, hit));
        EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
        EXPECT_EQ(hit.collider, wall.get<BoxCollider>());
        h.scene().remove(holder);
        h.step();
    }
}

TEST_F(PhysicsTest, ARestingPairKeepsTouchingAndNewContactsStillBegin) {
    auto& ground = floor();
    auto& box = crate("Crate", {0, 0.6f, 0});
    auto& probe = box.add<Probe>();
    h.step(kSettleFrames * 2);
    ASSERT_TRUE(box.get<Body>()->isSleeping());
    box.get<Body>()->wakeUp();
    h.step(20);
    ASSERT_EQ(probe.contacts.size(), 1u) << "the floor touched once, however long it rested";
    EXPECT_EQ(probe.contacts[0].otherObject, &ground);

    // A listener added while the crate rests hears of what lands on it.
    auto& late = box.add<Probe>();
    auto& dropped = ball("Dropped", {0, 3, 0});
    h.step(100);
    ASSERT_EQ(late.contacts.size(), 1u);
    EXPECT_EQ(late.contacts[0].otherObject, &dropped);
    EXPECT_EQ(probe.contacts.size(), 2u);
}

}  // namespace
}  // namespace iron
