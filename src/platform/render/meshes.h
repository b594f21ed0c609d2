// Procedural meshes (box, cylinder, sphere, capsule, cone, plane, terrain) and their GPU copies.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl.h"
#include "platform/visual/mesh_renderer.h"

namespace iron::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

/// Unit-sized shapes centred on the origin: a box of edge 1; a cylinder, cone and capsule of
/// diameter 1 and height 1 standing on the y axis (the capsule's caps take `capRatio` of
/// the height each); a sphere of diameter 1; a plane of 1 x 1 lying flat at y = 0.
MeshData makeBox();
MeshData makeCylinder(int segments = 24);
MeshData makeCone(int segments = 24);
MeshData makeSphere(int rings = 12, int segments = 24);
MeshData makeCapsule(float capRatio, int rings = 12, int segments = 24);
MeshData makePlane();
/// A grid of `cells` x `cells` squares centred on the origin, `extentX` by `extentZ` metres;
/// heights in metres from `height(u, v)` with u, v in [0, 1]; normals from the neighbours.
MeshData makeTerrain(int cells, float extentX, float extentZ, const std::function<float(float u, float v)>& height);

/// The unit mesh a renderer of any shape but a terrain is drawn with: its shape, the shape's
/// parameter (a capsule's cap ratio) and the scale that gives it the renderer's size.
struct ShapeMesh {
    MeshShape shape = MeshShape::Box;
    float param = 0;
    Vec3 scale = Vec3::one();
};
ShapeMesh shapeMeshOf(const MeshRenderer& renderer);

/// The mesh program's vertex colour: batches carry their meshes' colours in it; a mesh drawn on
/// its own leaves it white.
inline constexpr GLuint kVertexColorAttribute = 2;

/// A mesh on the GPU.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

/// One float attribute of a vertex: its shader location, how many floats, where in the vertex.
struct VertexAttribute {
    GLuint location;
    GLint floats;
    size_t offset;
};
/// Uploads `vertexCount` vertices of `stride` bytes each and the triangles' indices into a new
/// vertex array with the given attributes.
GpuMesh uploadMesh(const void* vertices, size_t vertexCount, size_t stride,
                   const std::vector<uint32_t>& indices,
                   std::initializer_list<VertexAttribute> attributes);

/// Uploads meshes once and keeps them, keyed by shape and shape parameter.
class MeshCache {
public:
    ~MeshCache();
    const GpuMesh& get(MeshShape shape, float param = 0);
    /// The same shape on the CPU, kept too (still scenery is merged from it).
    const MeshData& data(MeshShape shape, float param = 0);
    /// A mesh made by the caller (terrains), kept under `key` until `forget`.
    const GpuMesh& custom(const void* key, const std::function<MeshData()>& make);
    void forget(const void* key);
    /// Forgets every custom mesh (a new scene).
    void forgetAll();
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// Frees a mesh's buffers and empties it.
    static void release(GpuMesh& m);

  private:
    static GpuMesh upload(const MeshData& data);
    static std::pair<int, int> keyOf(MeshShape shape, float param);
    std::map<std::pair<int, int>, GpuMesh> shapes_;
    std::map<std::pair<int, int>, MeshData> shapeData_;
    std::map<const void*, GpuMesh> custom_;
};

}  // namespace iron::render
