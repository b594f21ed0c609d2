// StructureWatch: tells a component when the look-ups it keeps from frame to frame may be stale.
#pragma once

#include <cstdint>

#include "platform/engine/scene.h"

namespace iron {

/// A component that looks up other components or objects every frame (its parents' animation
/// player, the images under a panel) keeps what it found and asks `stale` before using it. The
/// scene counts every object or component added, removed, switched on or off, or moved to
/// another parent; between two such changes nothing a look-up could find has changed.
class StructureWatch {
  public:
    /// True the first time, outside a scene, and whenever the scene's structure changed since
    /// the last call that returned true: then look again.
    bool stale(const Scene* scene) {
        if (!scene) return true;
        const uint64_t now = scene->structureVersion();
        if (seen_ && now == version_) return false;
        seen_ = true;
        version_ = now;
        return true;
    }
    /// The next `stale` returns true.
    void forget() { seen_ = false; }

  private:
    uint64_t version_ = 0;
    bool seen_ = false;
};

}  // namespace iron
