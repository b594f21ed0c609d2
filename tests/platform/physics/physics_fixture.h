// Small worlds for the physics tests: a floor, balls, boxes and a component that notes callbacks.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/contact.h"
#include "platform/physics/physics.h"
#include "testkit/harness.h"

namespace iron::test {

/// Notes every contact and trigger entry its object is told about.
class Probe : public Component {
  public:
    std::vector<Contact> contacts;
    std::vector<TriggerEntry> entries;
    void onContact(const Contact& c) override { contacts.push_back(c); }
    void onTriggerEntry(const TriggerEntry& t) override { entries.push_back(t); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { registerPhysicsComponents(); }

    // One physics tick per frame keeps step counts easy to read.
    Harness h{0.02f};

    PhysicsWorld& world() { return h.scene().service<PhysicsWorld>(); }

    /// One frame with the clock stopped: the world builds what joined at the frame's input
    /// step, and nothing moves. Queries see the world only as built.
    void build() {
        const float scale = h.time().timeScale();
        h.time().setTimeScale(0);
        h.step();
        h.time().setTimeScale(scale);
    }

    /// A static slab whose top face is at height `top`.
    SceneObject& floor(float top = 0, Vec3 size = {100, 1, 100}) {
        auto& o = h.make("Floor");
        o.setPosition({0, top - size.y * 0.5f, 0});
        o.add<BoxCollider>().size = size;
        return o;
    }

    SceneObject& ball(const char* name, Vec3 at, float radius = 0.5f, float mass = 1) {
        auto& o = h.make(name);
        o.setPosition(at);
        auto& b = o.add<Body>();
        b.mass = mass;
        o.add<SphereCollider>().radius = radius;
        return o;
    }

    SceneObject& crate(const char* name, Vec3 at, Vec3 size = Vec3::one(), bool withBody = true) {
        auto& o = h.make(name);
        o.setPosition(at);
        if (withBody) o.add<Body>();
        o.add<BoxCollider>().size = size;
        return o;
    }
};

}  // namespace iron::test
