// ScenePass: the 3-D scene seen from the main camera: sky, lit meshes with fog, particles.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_batches.h"
#include "platform/render/meshes.h"
#include "platform/render/point_lights.h"

namespace iron {
class Scene;
class SceneObject;
class Camera;
class MeshRenderer;
}  // namespace iron

namespace iron::render {

/// Heights of a terrain object for drawing: metres above the object at (u, v) in [0, 1]
/// across its size. The app sets it from the physics terrain so both agree.
using TerrainHeights = std::function<float(const SceneObject& terrain, float u, float v)>;

class ScenePass {
  public:
    /// `assetsDir` is where material textures are found.
    bool init(const std::string& assetsDir, std::string& error);
    ~ScenePass();
    void draw(Scene& scene, Vec2 screen);
    void setTerrainHeights(TerrainHeights heights) { terrainHeights_ = std::move(heights); }
    /// Forgets meshes made for one scene (terrains), when the scene changes.
    void forgetScene();
    /// The draws since the last `resetStats`.
    const DrawStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    /// Fog from this distance to `fogEnd`, fading into the sky's horizon colour.
    float fogStart = 80;
    float fogEnd = 450;
    /// Meshes that keep still relative to a frame are merged into batches (MeshBatches); off,
    /// every mesh is its own draw.
    bool batchMeshes = true;

  private:
    void drawSky(Scene& scene);
    /// Hands the mesh shader the point lights nearest `eye` (the mesh program in use).
    void setPointLights(Scene& scene, Vec3 eye);
    void drawParticles(Scene& scene, const float* viewProj, Vec3 camRight, Vec3 camUp);
    GLuint textureFor(const std::string& file);
    void drawMesh(const GpuMesh& g, const glm::mat4& model, Color c, GLuint texture);
    void drawTerrain(const MeshRenderer& m, GLuint texture);
    std::string assetsDir_;
    std::map<std::string, GLuint> textures_;
    GlProgram mesh_, sky_, particle_;
    GLuint skyVao_ = 0, quadVao_ = 0, quadVbo_ = 0;
    MeshCache meshes_;
    MeshBatches batches_;
    TerrainHeights terrainHeights_;
    std::vector<PointLight> pointLights_;
    DrawStats stats_;
};

}  // namespace iron::render
