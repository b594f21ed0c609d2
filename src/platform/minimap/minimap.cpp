// The minimap: the player reference and the markers around it, measured on the ground.
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace iron {

// Turns the positions of joined markers into ground offsets around the player, ready to draw.
// Markers enter and leave the list through addMarker and removeMarker, and one added twice is kept
// once. References that have gone empty are skipped when reading and dropped at the next removal.
// The player, the list and the turning flag live in one process-wide instance, which resetMinimap
// clears.
void Minimap::addMarker(MinimapMarker& marker) {
    for (const auto& m : markers_)
        if (m.get() == &marker) return;
    markers_.push_back(Ref<MinimapMarker>(marker));
}

void Minimap::removeMarker(MinimapMarker& marker) {
    std::erase_if(markers_, [&](const Ref<MinimapMarker>& m) { return !m || m.get() == &marker; });
}

size_t Minimap::markerCount() const {
    return size_t(std::count_if(markers_.begin(), markers_.end(),
                                [](const Ref<MinimapMarker>& m) { return m && m->isActive(); }));
}

void Minimap::reset() {
    player_.reset();
    markers_.clear();
    turnsWithPlayer = false;
}

float Minimap::playerHeading() const {
    SceneObject* p = player();
    if (!p) return 0;
    Vec3 f = p->forward();
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0;  // looking straight up or down
    float deg = std::atan2(f.x, f.z) * math::kRadToDeg;
    // atan2 gets x first, so 0 is +Z and angles grow toward +X; a forward of (-1, 0, 0) gives -90,
    // returned as 270.
    return deg < 0 ? deg + 360 : deg;
}

std::vector<MinimapBlip> Minimap::markersAround(float radius) const {
    std::vector<MinimapBlip> out;
    SceneObject* p = player();
    if (!p || !(radius > 0)) return out;
    const Vec3 centre = p->position();
    const float turn = turnsWithPlayer ? playerHeading() * math::kDegToRad : 0;
    // At heading 90, c is 0 and s is 1, so a marker 10 m to the east, offset (10, 0), becomes (0,
    // 10), straight ahead.
    const float c = std::cos(turn), s = std::sin(turn);
    for (const auto& ref : markers_) {
        MinimapMarker* m = ref.get();
        if (!m || !m->isActive()) continue;
        Vec3 d = m->object().position() - centre;
        Vec2 offset{d.x, d.z};
        float dist = offset.length();
        bool onRim = false;
        if (dist > radius) {
            if (!m->keepOnRim) continue;
            // With radius 50, a marker at (60, 80) is 100 m away and its offset shrinks to (30,
            // 40); the blip still reports the true distance, 100.
            offset = offset * (radius / dist);
            onRim = true;
        }
        // Into the player's frame: turning the world by minus the heading puts it ahead (+y).
        if (turnsWithPlayer) offset = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
        out.push_back({m->kind, m->color, offset, dist, onRim, &m->object()});
    }
    return out;
}

Minimap& minimap() {
    static Minimap map;
    return map;
}

void resetMinimap() {
    minimap().reset();
}

void registerMinimapComponents() {
    registry().add<MinimapMarker>("MinimapMarker", [](TypeBuilder<MinimapMarker>& t) {
        t.enumField("kind", &MinimapMarker::kind, {"Enemy", "SaveZone", "Coin"});
        t.field("color", &MinimapMarker::color);
        t.field("keepOnRim", &MinimapMarker::keepOnRim);
    });
    registry().add<MinimapView>("MinimapView", [](TypeBuilder<MinimapView>& t) {
        t.field("range", &MinimapView::range);
        t.field("background", &MinimapView::background);
        t.field("playerColor", &MinimapView::playerColor);
    });
}

}  // namespace iron
