// MeshBatches: meshes that keep still relative to one frame, merged into one draw per texture.
//
// A phone's browser pays dearly for every draw call, and a battlefield is a thousand boxes and
// cylinders, most of which never move, and the rest of which ride on a few moving parts: a
// tank's hull, its turret, a coin's spinning disc. Every frame the scene pass offers each
// opaque mesh renderer (not a terrain) to the batches. Each renderer belongs to a frame: the
// nearest object at or above it that moves (one carrying a physics body, or one seen moving
// relative to its parent), or the world when none does. Renderers of one frame are baked
// together into that frame's space, colours in their vertices, one batch per texture, and
// drawn with the frame's pose of the moment; still scenery (the world's frame) is split into
// square cells of the ground, so a change rebuilds only the cell around it.
//
// The batches check every frame what they were built from, by the local poses of the objects
// between each renderer and its frame. A renderer that comes, goes or is switched on or off
// rebuilds its batch; an object seen moving becomes a frame itself, and the renderers under it
// move to its batch in that same frame; a renderer whose shape, size or colour changed is
// drawn on its own from then on. So what is drawn is always what drawing each mesh on its own
// would show.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/handle.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl.h"
#include "platform/render/meshes.h"

namespace iron {
class MeshRenderer;
class SceneObject;
}  // namespace iron

namespace iron::render {

class GlProgram;

class MeshBatches {
  public:
    MeshBatches() = default;
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    /// Offers an opaque renderer that is not a terrain for this frame, to be drawn in `color`
    /// with `texture`. True when a batch takes it: the caller then does not draw it.
    bool offer(const MeshRenderer& renderer, Color color, GLuint texture);
    /// Brings the batches offered this frame up to date and draws them with `program` (the
    /// scene pass's mesh program, in use, its lighting set). Ends the frame's offers.
    void draw(GlProgram& program, MeshCache& meshes, DrawStats& stats);
    /// Forgets every batch and everything seen moving (a new scene).
    void forgetAll();

  private:
    struct LocalPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        bool operator==(const LocalPose& o) const;
    };
    struct Entry {
        Ref<MeshRenderer> renderer;
        const MeshRenderer* key = nullptr;
        ObjectRef frame;  // empty for still scenery
        const SceneObject* frameKey = nullptr;
        // From the renderer's object up to its frame (not included), or to the root.
        std::vector<std::pair<const SceneObject*, LocalPose>> chain;
        ShapeMesh mesh;
        Color color;
        GLuint texture = 0;
    };
    // Which batch: a frame that moves, or for still scenery a cell of the ground.
    struct GroupKey {
        const SceneObject* frame = nullptr;
        int cellX = 0, cellZ = 0;
        auto operator<=>(const GroupKey&) const = default;
    };
    struct Batch {
        GLuint texture = 0;
        GpuMesh gpu;
    };
    struct Group {
        ObjectRef frame;  // empty for still scenery
        std::vector<std::unique_ptr<Entry>> built;
        std::vector<std::unique_ptr<Entry>> fresh;  // offered this frame, not built yet
        std::vector<const Entry*> offered;
        std::vector<Batch> batches;
    };

    bool isMover(const SceneObject& o) const;
    const SceneObject* frameOf(const SceneObject& o) const;
    /// Where the entry's chain ends: unchanged (true) or, when an object on it moved, that
    /// object in `moved`.
    bool stillMatches(const Entry& e, const SceneObject*& moved) const;
    void rebuild(const GroupKey& key, Group& group, MeshCache& meshes);
    void release(Group& group);

    std::map<GroupKey, Group> groups_;
    // The built entry of each renderer, and the group it is in.
    std::unordered_map<const MeshRenderer*, std::pair<const Entry*, GroupKey>> builtAt_;
    // Objects seen moving relative to their parents: frames from then on.
    std::unordered_map<const SceneObject*, ObjectRef> movers_;
    // Renderers whose look changed: drawn on their own for the rest of the scene.
    std::unordered_map<const MeshRenderer*, Ref<MeshRenderer>> alone_;
};

}  // namespace iron::render
