// The one-line account of a frame's draw calls.
#include "platform/render/draw_stats.h"

namespace iron::render {

std::string describe(const DrawStats& s) {
    return "draw calls: " + std::to_string(s.total()) + " (scene " + std::to_string(s.scene) +
           " with " + std::to_string(s.batches) + " batches of " + std::to_string(s.batchedMeshes) +
           " meshes, interface " + std::to_string(s.interface) + ")";
}

}  // namespace iron::render
