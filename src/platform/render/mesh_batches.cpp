// MeshBatches: finding each renderer's frame, checking what a batch was built from, baking,
// drawing.
#include "platform/render/mesh_batches.h"

#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/scene_object.h"
#include "platform/physics/body.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_pose.h"
#include "platform/visual/mesh_renderer.h"

namespace iron::render {

namespace {

// Merges many small meshes into a few vertex buffers and redraws those until something in them
// changes. In each frame offer files a renderer under a group, reusing its built entry when its
// look and the poses up to its frame still match, or making a fresh one. draw then compares each
// group's offers with what it was built from, rebuilds where they differ, draws, and empties the
// offer list, so a frame's offers must all come before its draw. Groups own the entries; builtAt_
// and the offer lists hold plain pointers into them.
struct BatchVertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, a;
};

struct BatchData {
    std::vector<BatchVertex> vertices;
    std::vector<uint32_t> indices;
};

// Still scenery is batched by square cells of the ground, so a coin picked up or a wreck left
// behind rebuilds only the batch around it. The middle cell is centred on the origin, where
// the battlefield is.
constexpr float kCellMetres = 100;

int cellOf(float metres) {
    // Floor, not truncation, keeps the cells equally wide on both sides of zero: -50 up to just
    // under 50 is cell 0, 50 is cell 1 and -51 is cell -1.
    return int(std::floor(metres / kCellMetres + 0.5f));
}

bool same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// One zero component is enough to leave a scale without an inverse.
bool hasZero(Vec3 v) {
    return v.x == 0 || v.y == 0 || v.z == 0;
}

GpuMesh upload(const BatchData& data) {
    // Position and normal use the same locations, 0 and 1, as in MeshCache::upload; the colour is
    // an extra attribute after them.
    return uploadMesh(data.vertices.data(), data.vertices.size(), sizeof(BatchVertex), data.indices,
                      {{0, 3, offsetof(BatchVertex, px)},
                       {1, 3, offsetof(BatchVertex, nx)},
                       {kVertexColorAttribute, 4, offsetof(BatchVertex, r)}});
}

}  // namespace

MeshBatches::~MeshBatches() {
    // Frees GL buffers, so the GL context must still be current.
    forgetAll();
}

bool MeshBatches::LocalPose::operator==(const LocalPose& o) const {
    // Exact: the smallest nudge counts, so a batch never shows a pose a mesh has left.
    return same(position, o.position) && same(scale, o.scale) && rotation.x == o.rotation.x &&
           rotation.y == o.rotation.y && rotation.z == o.rotation.z && rotation.w == o.rotation.w;
}

bool MeshBatches::isMover(const SceneObject& o) const {
    if (o.get<Body>()) return true;
    auto it = movers_.find(&o);
    // An address can be reused by a later object, so the stored ref must still lead to this one
    // before the mark counts.
    return it != movers_.end() && it->second.get() == &o;
}

// The search starts at the object itself, so a moving object is its own frame. Null stands for the
// world.
const SceneObject* MeshBatches::frameOf(const SceneObject& o) const {
    for (const SceneObject* at = &o; at; at = at->parent())
        if (isMover(*at)) return at;
    return nullptr;
}

// Walks the live parents in step with the recorded chain. Recorded objects are compared by address
// before anything is read through `o`, so a removed or replaced parent ends the walk as a
// mismatch. `moved` is set for a changed pose but not for a changed parent.
bool MeshBatches::stillMatches(const Entry& e, const SceneObject*& moved) const {
    const SceneObject* o = &e.key->object();
    for (const auto& [object, pose] : e.chain) {
        if (o != object) return false;  // moved to another parent
        if (!(LocalPose{o->localPosition(), o->localRotation(), o->localScale()} == pose)) {
            moved = o;
            return false;
        }
        o = o->parent();
    }
    // After the chain the walk must stand at the recorded frame, or past the root for still
    // scenery.
    return e.frameKey ? o == e.frameKey && e.frame.get() == o : o == nullptr;
}

bool MeshBatches::offer(const MeshRenderer& renderer, Color color, GLuint texture) {
    if (auto a = alone_.find(&renderer); a != alone_.end()) {
        if (a->second.get() == &renderer) return false;
        alone_.erase(a);  // another renderer now lives where a removed one was
    }
    const ShapeMesh mesh = shapeMeshOf(renderer);
    if (auto at = builtAt_.find(&renderer);
        at != builtAt_.end() && at->second.first->renderer.get() == &renderer) {
        const Entry& b = *at->second.first;
        // Shape, size and colour are baked into the vertices and the texture picks the batch, so a
        // change to one of them can't be shown by the built batch. The entry isn't offered again,
        // and draw rebuilds the group without it.
        if (b.mesh.shape != mesh.shape || b.mesh.param != mesh.param ||
            !same(b.mesh.scale, mesh.scale) || !same(b.color, color) || b.texture != texture) {
            alone_[&renderer] = b.renderer;
            return false;
        }
        const SceneObject* moved = nullptr;
        if (stillMatches(b, moved)) {
            groups_[at->second.second].offered.push_back(&b);
            return true;
        }
        // Marked before frameOf runs below, so the moved object is already found as the frame.
        // When a turret turns on its hull, a barrel under it leaves the hull's group for the
        // turret's in the same frame.
        if (moved) movers_[moved] = ObjectRef(const_cast<SceneObject*>(moved));
    }
    // New, or something between it and its frame moved: it joins the batch of its frame now.
    const SceneObject& object = renderer.object();
    const SceneObject* frame = frameOf(object);
    // A frame squashed flat has no inverse to bake its meshes with.
    if (frame && hasZero(frame->lossyScale())) return false;
    auto e = std::make_unique<Entry>();
    e->renderer = Ref<MeshRenderer>(const_cast<MeshRenderer*>(&renderer));
    e->key = &renderer;
    e->frame = ObjectRef(const_cast<SceneObject*>(frame));
    e->frameKey = frame;
    // With no frame the loop runs up to and including the root.
    for (const SceneObject* o = &object; o != frame; o = o->parent())
        e->chain.push_back({o, {o->localPosition(), o->localRotation(), o->localScale()}});
    e->mesh = mesh;
    e->color = color;
    e->texture = texture;
    GroupKey key{frame, 0, 0};
    if (!frame) {
        // The cell comes from the object's position, so a large mesh may reach over into
        // neighbouring cells.
        Vec3 at = object.position();
        key.cellX = cellOf(at.x);
        key.cellZ = cellOf(at.z);
    }
    Group& g = groups_[key];
    // The plain pointer is taken before ownership moves into `fresh`; the entry itself stays at
    // the same address.
    g.offered.push_back(e.get());
    g.fresh.push_back(std::move(e));
    return true;
}

void MeshBatches::draw(GlProgram& program, MeshCache& meshes, DrawStats& stats) {
    // White, because each mesh's own colour is in its vertices.
    glUniform4f(program.uniform("uColor"), 1, 1, 1, 1);
    for (auto it = groups_.begin(); it != groups_.end();) {
        Group& g = it->second;
        // Nothing here was offered: its renderers are gone, switched off, drawn alone or in
        // another group.
        if (g.offered.empty()) {
            release(g);
            it = groups_.erase(it);
            continue;
        }
        // The order of the offers counts as well as their number. With 40 entries built and 39
        // offered, or the same 40 in another order, the group is rebuilt.
        bool unchanged = g.fresh.empty() && g.offered.size() == g.built.size();
        for (size_t i = 0; unchanged && i < g.built.size(); ++i)
            unchanged = g.offered[i] == g.built[i].get();
        if (unchanged)
            g.offered.clear();
        else
            rebuild(it->first, g, meshes);

        glm::mat4 model(1);
        if (const SceneObject* frame = g.frame.get())
            model = smoothed(*frame, modelMatrix(*frame, Vec3::one()));
        // The inverse transpose keeps normals perpendicular to surfaces under an uneven scale.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
        for (const Batch& b : g.batches) {
            glUniform1i(program.uniform("uTextured"), b.texture ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glBindVertexArray(b.gpu.vao);
            glDrawElements(GL_TRIANGLES, b.gpu.count, GL_UNSIGNED_INT, nullptr);
            ++stats.scene;
            ++stats.batches;
        }
        // Added once per group, since its meshes may be spread over several textures.
        stats.batchedMeshes += int(g.built.size());
        ++it;
    }
}

void MeshBatches::rebuild(const GroupKey& key, Group& g, MeshCache& meshes) {
    // Must come first: it goes through g.built to clear builtAt_, and the entries are moved out
    // just below.
    release(g);
    // Holds the old and new entries so they can be taken back in the order offered. Those not
    // offered are destroyed with the pool on return.
    std::unordered_map<const Entry*, std::unique_ptr<Entry>> pool;
    for (auto& e : g.built) pool.emplace(e.get(), std::move(e));
    for (auto& e : g.fresh) pool.emplace(e.get(), std::move(e));
    g.built.clear();
    g.fresh.clear();
    for (const Entry* p : g.offered) g.built.push_back(std::move(pool[p]));
    g.offered.clear();
    // draw drops groups without offers before calling this, so there is a first entry.
    g.frame = g.built.front()->frame;

    // Baked in the frame's space as it is now; drawn with the frame's pose of each frame.
    const SceneObject* frame = g.frame.get();
    // The unsmoothed pose is undone here, and draw applies the smoothed one to the whole batch.
    const glm::mat4 toFrame = frame ? glm::inverse(modelMatrix(*frame, Vec3::one())) : glm::mat4(1);
    std::map<GLuint, BatchData> byTexture;
    for (const auto& e : g.built) {
        builtAt_[e->key] = {e.get(), key};
        glm::mat4 model = modelMatrix(e->key->object(), e->mesh.scale);
        if (frame) model = toFrame * model;
        // The same matrices the vertex shader would apply to the mesh drawn on its own.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const MeshData& d = meshes.data(e->mesh.shape, e->mesh.param);
        BatchData& out = byTexture[e->texture];
        // Each mesh's indices count from its own first vertex, so they are shifted by what is
        // already there: after one box of 24 vertices, the next mesh's index 0 becomes 24.
        auto base = uint32_t(out.vertices.size());
        out.vertices.reserve(out.vertices.size() + d.vertices.size());
        for (const MeshVertex& v : d.vertices) {
            glm::vec4 p = model * glm::vec4(v.px, v.py, v.pz, 1);
            glm::vec3 n = normal * glm::vec3(v.nx, v.ny, v.nz);
            const Color& c = e->color;
            out.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
        for (uint32_t i : d.indices) out.indices.push_back(base + i);
    }
    for (const auto& [texture, data] : byTexture) g.batches.push_back({texture, upload(data)});
}

void MeshBatches::release(Group& g) {
    // A renderer that changed groups may already have been built into its new one earlier in the
    // same draw. Its record is erased only if it still points at this group's entry.
    for (const auto& e : g.built)
        if (auto at = builtAt_.find(e->key); at != builtAt_.end() && at->second.first == e.get())
            builtAt_.erase(at);
    for (Batch& b : g.batches) MeshCache::release(b.gpu);
    g.batches.clear();
}

void MeshBatches::forgetAll() {
    // The groups hold the GL names, so buffers are freed before the map is cleared.
    for (auto& [key, g] : groups_) release(g);
    groups_.clear();
    builtAt_.clear();
    movers_.clear();
    alone_.clear();
}

}  // namespace iron::render
