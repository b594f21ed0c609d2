// DrawStats: how many draw calls the last frame issued, for benchmarks, tests and the browser.
#pragma once

#include <string>

namespace iron::render {

/// Counted from the start of `Renderer::draw` to the next one, so whatever is drawn over the
/// frame afterwards (the simulated ad panel) counts with it.
struct DrawStats {
    /// Sky, meshes (a batch of still scenery is one) and particles.
    int scene = 0;
    /// Interface widgets, texts, the help and the ad panel.
    int interface = 0;
    /// Of the scene's draws, those that each drew a batch of merged meshes (MeshBatches), and
    /// how many mesh renderers those batches hold.
    int batches = 0;
    int batchedMeshes = 0;

    int total() const { return scene + interface; }
};

/// One line for people and scripts: "draw calls: 120 (scene 80 with 12 batches of 900 meshes,
/// interface 40)".
std::string describe(const DrawStats& stats);

}  // namespace iron::render
