// Tanks for the tracks tests: a hull with a drive, a turret, a muzzle and a gun with one kind.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/physics.h"
#include "platform/tracks/tracks.h"
#include "testkit/harness.h"

namespace iron::test {

class TracksTest : public ::testing::Test {
  protected:
    TracksTest() {
        registerTracksComponents();
        tracks::resetHooks();
    }
    ~TracksTest() override { tracks::resetHooks(); }

    Harness h{0.02f};

    /// A shell template kept outside the scene, as templates are.
    TemplateRef shellTemplate(const char* name = "Shell", float radius = 0.1f) {
        auto root = std::make_shared<SceneObject>(name);
        auto& b = root->add<Body>();
        b.mass = 0.5f;
        b.useGravity = false;
        root->add<SphereCollider>().radius = radius;
        templates_.push_back(root);
        return TemplateRef(std::string(name) + ".json", root);
    }

    SceneObject& floor(Vec3 size = {400, 1, 400}) {
        auto& o = h.make("Ground");
        o.setPosition({0, -size.y * 0.5f, 0});
        o.add<BoxCollider>().size = size;
        return o;
    }

    /// A 2 x 1 x 3 hull resting on ground at height `groundY`, heading `yaw` degrees.
    SceneObject& tank(const char* name, Vec3 at = {0, 0, 0}, float yaw = 0,
                      const char* tag = "Enemy") {
        auto& t = h.make(name);
        t.setTag(tag);
        t.setPosition(at + Vec3(0, 0.5f, 0));
        t.setRotation(Quat::euler(0, yaw, 0));
        auto& b = t.add<Body>();
        b.mass = 20;
        t.add<BoxCollider>().size = {2, 1, 3};
        t.add<TrackDrive>();
        auto& turret = t.createChild("Turret");
        turret.setLocalPosition({0, 0.8f, 0});
        auto& muzzle = turret.createChild("Muzzle");
        muzzle.setLocalPosition({0, 0, 2.5f});
        auto& kind = t.add<TankAmmunition>();
        kind.shell = shellTemplate();
        auto& gun = t.add<TankGun>();
        gun.mainGun = &turret;
        gun.muzzle = &muzzle;
        return t;
    }

    static TrackDrive& drive(SceneObject& t) { return *t.get<TrackDrive>(); }
    static TankGun& gun(SceneObject& t) { return *t.get<TankGun>(); }

  private:
    std::vector<std::shared_ptr<SceneObject>> templates_;
};

}  // namespace iron::test
