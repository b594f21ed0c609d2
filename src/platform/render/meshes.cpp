// Building the procedural shapes and uploading them.
#include "platform/render/meshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace iron::render {

namespace {

// Builds triangle meshes with normals in plain memory, uploads them to GL buffers and caches both
// forms. shapeMeshOf splits a renderer into a shape, a ratio and a scale, so one unit mesh serves
// every size of that shape. MeshCache::get looks up the GPU copy and on a miss uploads what data
// returns; data can also be used alone by code that needs the vertices themselves. Meshes made by
// a callback go through custom and are kept by address until forgotten. Uploading and releasing
// need a current GL context.
constexpr float kPi = 3.14159265358979f;

// Corners run counter-clockwise as seen from the side `n` points to, so the winding of the
// triangles abc and acd agrees with the normal.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = uint32_t(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring strip between two heights, its normal leaning by `slope` (cones).
void sideStrip(MeshData& m, int segments, float y0, float r0, float y1, float r1) {
    auto base = uint32_t(m.vertices.size());
    float dr = r0 - r1, dy = y1 - y0;
    float len = std::sqrt(dr * dr + dy * dy);
    // For the unit cone dr is 0.5 and dy is 1, so the normal leans up by 0.447 and out by 0.894. A
    // strip with no height and equal radii has length 0, as in a capsule that is all caps, and
    // gets a level normal instead of a division by zero.
    float ny = len > 0 ? dr / len : 0, nr = len > 0 ? dy / len : 1;
    // One column more than there are segments: the last repeats the first, so the index loop needs
    // no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        float cx = std::sin(a), cz = std::cos(a);
        m.vertices.push_back({cx * r0, y0, cz * r0, cx * nr, ny, cz * nr});
        m.vertices.push_back({cx * r1, y1, cz * r1, cx * nr, ny, cz * nr});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t k = base + uint32_t(i) * 2;
        // Each column adds a bottom and a top vertex, so k and k + 1 are this column and k + 2 and
        // k + 3 the next.
        m.indices.insert(m.indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
    }
}

// A fan around a centre vertex, with its own vertices because its normals differ from those of the
// side it closes.
void disc(MeshData& m, int segments, float y, float r, bool up) {
    auto base = uint32_t(m.vertices.size());
    float ny = up ? 1.0f : -1.0f;
    m.vertices.push_back({0, y, 0, 0, ny, 0});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        m.vertices.push_back({std::sin(a) * r, y, std::cos(a) * r, 0, ny, 0});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t k = base + 1 + uint32_t(i);
        // The angle runs from +z towards +x, which is counter-clockwise from above; a disc facing
        // down swaps the last two indices.
        if (up) m.indices.insert(m.indices.end(), {base, k, k + 1});
        else m.indices.insert(m.indices.end(), {base, k + 1, k});
    }
}

// Part of a sphere of radius r centred at (0, cy, 0), latitudes from lat0 to lat1 (radians).
void sphereBand(MeshData& m, int rings, int segments, float r, float cy, float lat0, float lat1) {
    // Rows go from lat0 up to lat1, each with segments + 1 vertices. At a pole the whole row falls
    // on one point, and one triangle of each cell there has no area. `rings` and `segments` must
    // be at least 1, since both are divided by.
    auto base = uint32_t(m.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        float lat = lat0 + (lat1 - lat0) * float(j) / float(rings);
        float y = std::sin(lat), rr = std::cos(lat);
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * float(i) / float(segments);
            float nx = std::sin(a) * rr, nz = std::cos(a) * rr;
            m.vertices.push_back({nx * r, cy + y * r, nz * r, nx, y, nz});
        }
    }
    auto row = uint32_t(segments + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            uint32_t k = base + uint32_t(j) * row + uint32_t(i);
            m.indices.insert(m.indices.end(), {k, k + 1, k + row, k + 1, k + row + 1, k + row});
        }
}

}  // namespace

// The scale returned is what turns the unit mesh into the renderer's size, and the middle value is
// the capsule's cap ratio, 0 for other shapes.
ShapeMesh shapeMeshOf(const MeshRenderer& m) {
    Vec3 size = m.size;
    switch (m.shape) {
        case MeshShape::Sphere:
            // A sphere stays round: only size.x counts.
            return {m.shape, 0, {size.x, size.x, size.x}};
        case MeshShape::Capsule:
            // The share of the height that one cap takes. A capsule 1 wide and 2 high gives 0.5 /
            // 2 = 0.25; one no higher than it is wide gives 0.5, which is all caps. A height of 0
            // or less also gives 0.5 and avoids the division.
            return {m.shape, size.y > 0 ? std::min(0.5f, size.x * 0.5f / size.y) : 0.5f, size};
        case MeshShape::Plane:
            // The plane's vertices all lie at y = 0, so its height has no effect on them, while a
            // scale of 0 would leave the matrix without the inverse that normals need.
            return {m.shape, 0, {size.x, 1, size.z}};
        default:
            return {m.shape, 0, size};
    }
}

// Corners aren't shared between faces, because each face needs its own normal: 24 vertices and 36
// indices.
MeshData makeBox() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

MeshData makeCylinder(int segments) {
    MeshData m;
    sideStrip(m, segments, -0.5f, 0.5f, 0.5f, 0.5f);
    disc(m, segments, 0.5f, 0.5f, true);
    disc(m, segments, -0.5f, 0.5f, false);
    return m;
}

MeshData makeCone(int segments) {
    MeshData m;
    // The top radius is 0, so the upper vertices meet at the tip but each keeps the normal of its
    // own side.
    sideStrip(m, segments, -0.5f, 0.5f, 0.5f, 0.0f);
    disc(m, segments, -0.5f, 0.5f, false);
    return m;
}

MeshData makeSphere(int rings, int segments) {
    MeshData m;
    sphereBand(m, rings, segments, 0.5f, 0, -kPi / 2, kPi / 2);
    return m;
}

// The unit capsule is 1 high, with a cap of capRatio at each end. `rings` must be at least 2,
// since each cap gets half of them and sphereBand divides by that number.
MeshData makeCapsule(float capRatio, int rings, int segments) {
    MeshData m;
    capRatio = std::fmin(std::fmax(capRatio, 0.0f), 0.5f);
    float r = 0.5f;
    // The caps are half-spheres of the capsule's radius, squashed into their share of height.
    float capHeight = capRatio;
    // Half the height of the straight part: a ratio of 0.25 puts the side between -0.25 and 0.25,
    // and 0.5 leaves it no height.
    float mid = 0.5f - capHeight;
    sideStrip(m, segments, -mid, r, mid, r);
    // Marks where the cap's vertices begin, so the loop after it leaves the side strip alone.
    auto before = m.vertices.size();
    sphereBand(m, rings / 2, segments, r, 0, 0, kPi / 2);
    // Cap heights from 0 to r become mid to mid + capHeight, so for a ratio of 0.25 the top lands
    // at 0.25 + 0.25 = 0.5.
    for (size_t i = before; i < m.vertices.size(); ++i) m.vertices[i].py = mid + m.vertices[i].py / r * capHeight;
    before = m.vertices.size();
    sphereBand(m, rings / 2, segments, r, 0, -kPi / 2, 0);
    for (size_t i = before; i < m.vertices.size(); ++i) m.vertices[i].py = -mid + m.vertices[i].py / r * capHeight;
    return m;
}

MeshData makePlane() {
    MeshData m;
    quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// Samples `height` on a grid of cells + 1 points a side, passing fractions from 0 to 1, and
// centres the result on the origin. With 4 cells over 100 metres the step is 25, x runs from -50
// to 50, and there are 25 vertices and 32 triangles.
MeshData makeTerrain(int cells, float extentX, float extentZ, const std::function<float(float, float)>& height) {
    MeshData m;
    // At least one cell, as the steps and fractions divide by the count.
    cells = cells < 1 ? 1 : cells;
    int n = cells + 1;
    std::vector<float> h(size_t(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) h[size_t(j * n + i)] = height(float(i) / float(cells), float(j) / float(cells));
    float stepX = extentX / float(cells), stepZ = extentZ / float(cells);
    // Clamps to the grid, so a border point stands in for its own missing neighbour.
    auto at = [&](int i, int j) {
        i = i < 0 ? 0 : (i >= n ? n - 1 : i);
        j = j < 0 ? 0 : (j >= n ? n - 1 : j);
        return h[size_t(j * n + i)];
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Central differences, everything in metres.
            Vec3 normal = Vec3((at(i - 1, j) - at(i + 1, j)) * stepZ, 2.0f * stepX * stepZ,
                               (at(i, j - 1) - at(i, j + 1)) * stepX)
                              .normalized();
            m.vertices.push_back({-extentX / 2 + float(i) * stepX, at(i, j), -extentZ / 2 + float(j) * stepZ,
                                  normal.x, normal.y, normal.z});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Vertices were stored row by row along x, so k + 1 is the next point in x and k + un
            // the next in z.
            auto k = uint32_t(j * n + i);
            auto un = uint32_t(n);
            m.indices.insert(m.indices.end(), {k, k + un, k + 1, k + 1, k + un, k + un + 1});
        }
    return m;
}

MeshCache::~MeshCache() {
    for (auto& [k, m] : shapes_) release(m);
    for (auto& [k, m] : custom_) release(m);
}

GpuMesh uploadMesh(const void* vertices, size_t vertexCount, size_t stride,
                   const std::vector<uint32_t>& indices,
                   std::initializer_list<VertexAttribute> attributes) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * stride), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(a.offset));
    }
    // Unbound last, because a later index buffer binding would otherwise be recorded in this mesh.
    glBindVertexArray(0);
    g.count = GLsizei(indices.size());
    return g;
}

GpuMesh MeshCache::upload(const MeshData& data) {
    return uploadMesh(data.vertices.data(), data.vertices.size(), sizeof(MeshVertex), data.indices,
                      {{0, 3, offsetof(MeshVertex, px)}, {1, 3, offsetof(MeshVertex, nx)}});
}

void MeshCache::release(GpuMesh& m) {
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    // Clears the deleted names, so the struct no longer refers to buffers GL may hand out again.
    m = GpuMesh();
}

std::pair<int, int> MeshCache::keyOf(MeshShape shape, float param) {
    // Capsules differ by how much of their height the caps take; keep a few ratios.
    int key = shape == MeshShape::Capsule ? int(std::lround(param * 20)) : 0;
    // Ratios are rounded to steps of 0.05: 0.25 and 0.26 both give key 5 and share a mesh. Ratios
    // from 0 to 0.5 give keys 0 to 10.
    return {int(shape), key};
}

const MeshData& MeshCache::data(MeshShape shape, float param) {
    auto key = keyOf(shape, param);
    auto it = shapeData_.find(key);
    if (it != shapeData_.end()) return it->second;
    MeshData data;
    switch (shape) {
        case MeshShape::Box: data = makeBox(); break;
        case MeshShape::Cylinder: data = makeCylinder(); break;
        case MeshShape::Sphere: data = makeSphere(); break;
        case MeshShape::Capsule:
            // Built from the rounded key and not from `param`, so the mesh doesn't depend on which
            // ratio asked first.
            data = makeCapsule(float(key.second) / 20.0f);
            break;
        case MeshShape::Cone: data = makeCone(); break;
        case MeshShape::Plane:
        // A terrain gets a flat plane here, since its heights aren't part of the key.
        case MeshShape::Terrain: data = makePlane(); break;
    }
    return shapeData_.emplace(key, std::move(data)).first->second;
}

const GpuMesh& MeshCache::get(MeshShape shape, float param) {
    auto key = keyOf(shape, param);
    auto it = shapes_.find(key);
    if (it != shapes_.end()) return it->second;
    return shapes_.emplace(key, upload(data(shape, param))).first->second;
}

// `make` runs only when the key has no mesh yet. Later calls return that first mesh even if the
// source has changed, until forget is called with the same address.
const GpuMesh& MeshCache::custom(const void* key, const std::function<MeshData()>& make) {
    auto it = custom_.find(key);
    if (it != custom_.end()) return it->second;
    return custom_.emplace(key, upload(make())).first->second;
}

void MeshCache::forget(const void* key) {
    auto it = custom_.find(key);
    if (it == custom_.end()) return;
    release(it->second);
    custom_.erase(it);
}

// Leaves the built-in shapes in place: they depend on shape and ratio alone, so they stay valid.
void MeshCache::forgetAll() {
    for (auto& [k, m] : custom_) release(m);
    custom_.clear();
}

}  // namespace iron::render
