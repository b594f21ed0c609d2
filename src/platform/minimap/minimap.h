// The minimap module: which scene object is the player, and the markers to draw around it.
//
// What it offers: `minimap()`, the one minimap of the process: `setPlayer` (a weak
// reference; the battle sets the equipped vehicle at its start and the other form at each
// transformation swap), `player()`, and `markersAround(radius)`, the active markers within
// that many metres of the player as offsets on the ground plane, ready to draw. Markers are
// `MinimapMarker` components; they join while active and leave when switched off or removed.
//
// Who calls it, when: `registerMinimapComponents()` once at start-up (and in tests). Game
// code sets the player from its callbacks on the main thread; the desktop renderer reads
// the markers once a frame.
//
// What it keeps process-wide: the player reference and the markers (`resetMinimap()` clears
// them; references to a scene that is gone read as empty by themselves).
#pragma once

#include "platform/minimap/minimap_view.h"

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/handle.h"
#include "platform/minimap/minimap_marker.h"

namespace iron {

class SceneObject;

/// One marker as the minimap shows it.
struct MinimapBlip {
    MarkerKind kind;
    Color color;
    /// Metres from the player on the ground: x to the east (+X), y to the north (+Z); turned
    /// into the player's heading (y ahead of it) when the minimap turns with the player.
    Vec2 offset;
    float distance;
    /// Beyond the radius and pulled in to the rim.
    bool onRim;
    SceneObject* object;
};

class Minimap {
  public:
    /// The object the minimap centres on; null clears it.
    void setPlayer(SceneObject* player) { player_ = ObjectRef(player); }
    /// Null when unset or removed.
    SceneObject* player() const { return player_.get(); }

    /// North stays up (false), or the player's heading does (true).
    bool turnsWithPlayer = false;

    /// The active markers within `radius` metres of the player (and those kept on the rim),
    /// in the order they became active. Empty when there is no player.
    std::vector<MinimapBlip> markersAround(float radius) const;
    /// The player's heading in degrees clockwise from north (+Z), for the player's arrow.
    float playerHeading() const;

    void addMarker(MinimapMarker& marker);
    void removeMarker(MinimapMarker& marker);
    size_t markerCount() const;
    void reset();

  private:
    ObjectRef player_;
    std::vector<Ref<MinimapMarker>> markers_;
};

/// The process-wide minimap.
Minimap& minimap();
void resetMinimap();
/// Registers MinimapMarker and MinimapView. Safe to call more than once.
void registerMinimapComponents();

}  // namespace iron
