// Telling work that only moves drawn pieces from work that play depends on.
#include "platform/visual/picture_only.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_renderer.h"

namespace iron {

namespace {

bool onlyDrawn(const Component& c) {
    return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const ParticleRenderer*>(&c);
}

// Every component of `o` is drawn (or is `mover`), and so is everything below it. An object
// with no component at all may be a point that code reads, so it does not count as drawn.
bool drawnTree(const SceneObject& o, const Component& mover) {
    bool drawn = false;
    for (const auto& c : o.components()) {
        if (c->isRemoved()) continue;
        if (c.get() == &mover) continue;
        if (!onlyDrawn(*c)) return false;
        drawn = true;
    }
    if (!drawn && &o != &mover.object()) return false;
    for (const auto& child : o.children())
        if (!child->isRemoved() && !drawnTree(*child, mover)) return false;
    return true;
}

}  // namespace

bool onlyMovesThePicture(const Component& mover) {
    const Engine* e = Engine::currentOrNull();
    if (!e || !e->nothingDraws()) return false;
    return drawnTree(mover.object(), mover);
}

}  // namespace iron
