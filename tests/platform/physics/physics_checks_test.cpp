// `ironshift check` reports every body and collider value the physics refuses at load.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/data/data.h"
#include "platform/physics/physics.h"

namespace iron {
namespace {

namespace fs = std::filesystem;

// Writes one scene to a temporary directory, runs the check over it and compares the whole list of
// problem texts, so a missing, extra, reordered or reworded report fails. Two objects must stay
// silent: Fine, with ordinary values, and Lift, whose mass of 0 is accepted because its body is
// kinematic. The number after /objects/ is the object's place in the scene counted from 0, so
// adding an object in the middle shifts the expected paths after it.
TEST(PhysicsCheck, EveryValueThePhysicsRefusesIsReportedAtItsField) {
    registerPhysicsComponents();
    char pattern[] = "/tmp/ironshift-physics-check-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    fs::create_directories(dir / "scenes");
    const fs::path file = dir / "scenes/Ground.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // check reads it.
    std::ofstream(file) << R"({"objects": [
      {"name": "Fine", "components": [{"type": "Body", "mass": 2}, {"type": "BoxCollider"},
        {"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0,1,2]}]},
      {"name": "Crate", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]},
      {"name": "Ball", "components": [{"type": "Body", "mass": -3},
                                       {"type": "SphereCollider", "radius": -0.5}]},
      {"name": "Pill", "components": [{"type": "CapsuleCollider", "radius": 0}]},
      {"name": "Lift", "components": [{"type": "Body", "mass": 0, "isKinematic": true}]},
      {"name": "Dunes", "components": [{"type": "TerrainCollider", "columns": -4, "rows": 3}]},
      {"name": "Plain", "components": [{"type": "TerrainCollider", "columns": 2147483647,
                                         "rows": 2147483647, "heights": [0, 0, 0, 0]}]},
      {"name": "Rock", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0]],
                                        "triangles": [0, 1, 5]}]}
    ]})";
    CheckReport report = checkFiles({file}, dir);
    std::vector<std::string> texts;
    for (const DataProblem& p : report.problems) texts.push_back(p.text());
    const std::string f = file.string() + ": /objects/";
    // Plain's count is 2147483647 squared, which fits in 64 bits but not in 32, so this also pins
    // the width of that multiplication.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         // Bodies first, then colliders, each in scene order.
                         f + "2/components/0/mass: mass must be above 0 (it is -3); the physics "
                             "uses 1",
                         f + "1/components/0/size: box size must be above 0 on every axis",
                         f + "2/components/1/radius: sphere radius must be above 0 (it is -0.5)",
                         f + "3/components/0/radius: capsule radius must be above 0 (it is 0)",
                         f + "5/components/0/columns: a height grid needs at least 2 columns and "
                             "2 rows (it has -4 x 3)",
                         f + "6/components/0/heights: a grid of 2147483647 x 2147483647 needs "
                             "4611686014132420609 heights (it has 4)",
                         f + "7/components/0/triangles: triangle index 5 at 2 is outside the 2 "
                             "vertices",
                     }));
    // Reached even when the texts differ, since EXPECT_EQ does not end the test.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace iron
